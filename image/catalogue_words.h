// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The words of the catalogue (image/catalogue.h): one X(Name, English, Chinese) entry each,
// grouped by where they are shown. Only the catalogue includes this list.

// X(Name, English, Chinese)
#define VELQUOR_WORDS(X)                                                                                                             \
    /* Main window: menus */                                                                                                         \
    X(MenuFile, "File(&F)", "文件(&F)")                                                                                              \
    X(MenuFileNew, "New(&N)", "新建(&N)")                                                                                            \
    X(MenuFileOpen, "Open(&O)", "打开(&O)")                                                                                          \
    X(MenuFileSave, "Save(&S)", "保存(&S)")                                                                                          \
    X(MenuFileSaveAs, "Save &As", "另存为(&A)")                                                                                      \
    X(MenuFileExit, "Exit(&Q)", "退出(&Q)")                                                                                          \
    X(MenuFileImportCsv, "Import CSV(&I)...", "导入 CSV(&I)...")                                                                     \
    X(MenuFileExportCsv, "Export CSV(&E)...", "导出 CSV(&E)...")                                                                     \
    X(MenuEdit, "&Edit", "编辑(&E)")                                                                                                 \
    X(EditUndo, "&Undo", "撤销(&U)")                                                                                                 \
    X(EditRedo, "&Redo", "重做(&R)")                                                                                                 \
    X(EditSelectAll, "Select &All Channels", "选择全部信道(&A)")                                                                     \
    /* Main window: the title of a document that has no file yet */                                                                  \
    X(Untitled, "Untitled", "未命名")                                                                                                \
    /* Undo steps of the hidden windows, and the name of the toolbar's tuning button */                                              \
    X(TuningStep, "Tuning", "电调")                                                                                                  \
    /* Main window: what a screen reader calls the channel grid */                                                                   \
    X(ChannelTableName, "Channel table", "信道表")                                                                                   \
    /* The copy of every read kept in the data folder, in the status bar */                                                          \
    X(BackupKept, "Backup of the read: %1", "读取的备份：%1")                                                                        \
    X(BackupNotKept, "No backup of the read was kept: %1", "未能保存读取的备份：%1")                                                 \
    X(CsvImportRefused,                                                                                                              \
      "Nothing was imported. These lines cannot be read:", "未导入。以下各行无法读取：")                                             \
    X(CsvImportAdjusted, "Imported. These values were adjusted:", "已导入。以下数值已调整：")                                        \
    X(CsvExportWarnings, "Exported. These tones have no form in a CSV file:",                                                        \
      "已导出。以下亚音在 CSV 文件中无法表示：")                                                                                     \
    /* Files that cannot be read: what the path names instead of a file */                                                           \
    X(FileNotADataFile, "%1: %2, not a data file", "%1：%2，不是数据文件")                                                           \
    X(FileKindFifo, "a FIFO", "命名管道")                                                                                             \
    X(FileKindSocket, "a socket", "套接字")                                                                                          \
    X(FileKindCharDevice, "a character device", "字符设备")                                                                          \
    X(FileKindBlockDevice, "a block device", "块设备")                                                                               \
    X(FileKindNotRegular, "not a regular file", "不是普通文件")                                                                      \
    X(CsvTooLarge, "%1: larger than any channel list (more than %2 MiB)",                                                            \
      "%1：文件过大（超过 %2 MiB），不可能是信道列表")                                                                               \
    /* CSV files: where a line of a report points (a line of the file, a channel) */                                                 \
    X(CsvAtLine, "line %1: ", "第 %1 行：")                                                                                          \
    X(CsvAtLineChannel, "line %1, channel %2: ", "第 %1 行，信道 %2：")                                                              \
    X(CsvAtChannel, "channel %1: ", "信道 %1：")                                                                                     \
    /* CSV files: what stops an import. Column names and values are the file's own */                                                \
    X(CsvQuoteNotClosed, "a quoted field is not closed before the end of the file",                                                  \
      "引号中的字段到文件末尾仍未结束")                                                                                              \
    X(CsvNoHeaderLine, "the file has no header line", "文件没有标题行")                                                              \
    X(CsvNoColumn, "the header line has no %1 column", "标题行中没有 %1 列")                                                         \
    X(CsvLocationNotChannel, "Location \"%1\" is not a channel 1..128",                                                              \
      "Location “%1” 不是 1 至 128 之间的信道")                                                                                      \
    X(CsvLocationRepeated, "Location %1 is already on line %2", "Location %1 已在第 %2 行出现过")                                    \
    X(CsvUnreadable, "%1 \"%2\" cannot be read", "%1 “%2” 无法读取")                                                                 \
    X(CsvOffsetBelowZero, "Offset \"%1\" puts the transmit frequency below 0 MHz",                                                   \
      "Offset “%1” 使发射频率低于 0 MHz")                                                                                            \
    X(CsvDuplexUnknown, "Duplex \"%1\" is none of \"\", +, -, split, off",                                                           \
      "Duplex “%1” 不是 \"\"、+、-、split、off 中的任何一个")                                                                        \
    X(CsvToneUnreadable, "%1 \"%2\" cannot be read as a tone", "%1 “%2” 无法识别为亚音")                                             \
    X(CsvDcsCodeUnreadable, "%1 \"%2\" cannot be read as a DCS code", "%1 “%2” 无法识别为 DCS 码")                                   \
    X(CsvPolarityUnreadable, "DtcsPolarity \"%1\" is not two of N and R",                                                            \
      "DtcsPolarity “%1” 不是由 N、R 组成的两个字母")                                                                                \
    X(CsvNotInLayout, "%1 \"%2\" is none this file layout knows",                                                                    \
      "%1 “%2” 不是此文件格式支持的值")                                                                                              \
    X(CsvModeUnknown, "Mode \"%1\" is neither FM nor NFM", "Mode “%1” 既不是 FM 也不是 NFM")                                         \
    X(CsvNoChannelListed, "the file lists no channel; nothing was imported",                                                         \
      "文件中没有列出任何信道，未导入")                                                                                              \
    X(CsvDecimalComma,                                                                                                               \
      "%1 \"%2\" has a decimal comma, which the ',' separator of this file cuts in two: "                                            \
      "save the file with ';' as the separator, or with a point as the decimal separator",                                           \
      "%1 “%2” 使用了小数逗号，而本文件以 ',' 分隔字段：请以 ';' 为分隔符保存，或以小数点保存")                                      \
    X(CsvNotDecoded, "the file is UTF-16 text that ends inside a character",                                                         \
      "文件为 UTF-16 文本，但在字符中间结束")                                                                                        \
    X(CsvColumnRepeated, "the header line names the column %1 twice", "标题行中 %1 列出现了两次")                                    \
    X(CsvMoreFields, "%1 fields, but the header line has %2", "有 %1 个字段，但标题行只有 %2 个")                                    \
    X(CsvMoreFieldsComma,                                                                                                     \
      "%1 fields, but the header line has %2: a decimal comma (446,1 for 446.1) may have cut a "                                     \
      "number in two; save the file with ';' as the separator, or with a point as the decimal "                                      \
      "separator",                                                                                                                   \
      "有 %1 个字段，但标题行只有 %2 个：可能是小数逗号（446,1 即 446.1）把数字分成了两段；"                                         \
      "请以 ';' 为分隔符保存，或以小数点保存")                                                                                       \
    /* CSV files: values an import entered otherwise than the file gave them */                                                      \
    X(CsvOutsideBand, "%1 %2 MHz is outside the band, set to %3 MHz",                                                                \
      "%1 %2 MHz 超出频段，已设为 %3 MHz")                                                                                           \
    X(CsvPutOnRaster, "%1 %2 MHz put on the channel raster at %3 MHz",                                                               \
      "%1 %2 MHz 已调整到信道步进上的 %3 MHz")                                                                                       \
    X(CsvToneBecomes, "%1 %2 becomes the tone %3", "%1 %2 已改为亚音 %3")                                                            \
    X(CsvDcsCodeBecomes, "%1 %2 becomes the DCS code %3", "%1 %2 已改为 DCS 码 %3")                                                  \
    X(CsvTransmitToneDropped, "the transmit tone is dropped: the channel only receives",                                             \
      "发射亚音已去掉（该信道只接收）")                                                                                              \
    X(CsvPowerBecomes, "Power \"%1\" is none of High, Low, H, L: set to %2",                                                         \
      "Power “%1” 不是 High、Low、H、L 中的任何一个：已设为 %2")                                                                     \
    X(CsvSkipBecomes, "Skip \"%1\" is none of \"\", S, P: the channel is scanned",                                                   \
      "Skip “%1” 不是 \"\"、S、P 中的任何一个：该信道加入扫描")                                                                      \
    X(CsvBusyLockBecomes, "BusyLock \"%1\" is neither Off nor Carrier: set to Off",                                                  \
      "BusyLock “%1” 既不是 Off 也不是 Carrier：已设为 Off")                                                                         \
    X(CsvBusyLockNotCarried,                                                                                                         \
      "no BusyLock column, and the channel this replaces had another receive "                                                       \
      "frequency with busy lock Carrier: busy lock set to Off",                                                                      \
      "文件没有 BusyLock 列，且被替换的信道接收频率不同（其繁忙锁定为 Carrier）：繁忙锁定已设为 " \
      "Off")                                                                                                                         \
    X(CsvOffStepRaster,                                                                                                              \
      "%1 %2 MHz is off the %3 kHz raster its TStep names: probably rounded by a "                                                   \
      "spreadsheet",                                                                                                                 \
      "%1 %2 MHz 不在其 TStep 所示的 %3 kHz 步进上：可能已被电子表格四舍五入")                                                       \
    X(CsvProbablyRounded,                                                                                                            \
      "%1 %2 MHz is less than a 12.5 kHz step from the %3 MHz this channel held: probably "                                          \
      "rounded by a spreadsheet",                                                                                                    \
      "%1 %2 MHz 与该信道原有的 %3 MHz 相差不到一个 12.5 kHz 步进：可能已被电子表格四舍五入")                                        \
    X(CsvUnusedByTone, "%1 \"%2\" is not used with Tone \"%3\": ignored",                                                            \
      "Tone 为 “%3” 时不使用 %1 “%2”：已忽略")                                                                                       \
    X(CsvUnusedByCrossMode, "%1 \"%2\" is not used with CrossMode \"%3\": ignored",                                                  \
      "CrossMode 为 “%3” 时不使用 %1 “%2”：已忽略")                                                                                  \
    X(CsvUnusedByDuplex, "Offset \"%1\" is not used with Duplex \"%2\": ignored",                                                    \
      "Duplex 为 “%2” 时不使用 Offset “%1”：已忽略")                                                                                 \
    X(CsvIgnoredColumn, "%1: the radio keeps no %2; %3 rows ignored", "%1：电台不保存%2；已忽略 %3 行")                              \
    X(CsvKeepsNoNames, "channel names", "信道名称")                                                                                  \
    X(CsvKeepsNoComments, "comments", "备注")                                                                                        \
    X(CsvKeepsNoDigitalVoice, "digital voice settings", "数字语音设置")                                                              \
    X(CsvStrictRefused, "nothing was imported: --strict takes every value as written or nothing",                                    \
      "未导入：--strict 要求每个数值都按原样导入")                                                                                   \
    X(CsvChannelsEmptied, "%1 channels in use that the file does not list were emptied",                                             \
      "文件未列出的 %1 个已用信道已清空")                                                                                            \
    X(CsvChannelsReplaced, "%1 channels in use were replaced by channels the file lists",                                            \
      "文件列出的信道替换了 %1 个已用信道")                                                                                          \
    X(CsvChannelsCleared, "%1 channels in use were emptied by lines that give them no Frequency",                                     \
      "%1 个已用信道因所在行没有 Frequency 而清空")                                                                                   \
    X(CsvImportQuestion,                                                                                                             \
      "Replace the whole channel table with the channels of this file, or change only the "                                          \
      "channels it lists?",                                                                                                          \
      "用此文件的信道替换整个信道表，还是只修改文件中列出的信道？")                                                                  \
    X(CsvReplaceWholeTable, "Replace the whole table", "替换整个信道表")                                                             \
    X(CsvOnlyListedChannels, "Only the listed channels", "只修改列出的信道")                                                         \
    X(CsvReading, "Reading the CSV file...", "正在读取 CSV 文件...")                                                                  \
    X(ListMore, "and %1 more", "另有 %1 条")                                                                                         \
    X(CsvTransmitFrequency, "transmit frequency", "发射频率")                                                                        \
    X(CsvTransmitFrequencyIn, "transmit frequency (%1)", "发射频率（%1）")                                                           \
    /* CSV files: tones an export could not write */                                                                                 \
    X(CsvTransmitToneNotExported,                                                                                                    \
      "the transmit tone is none the file can hold; exported as no tone",                                                            \
      "发射亚音无法写入文件，已按无亚音导出")                                                                                        \
    X(CsvReceiveToneNotExported,                                                                                                     \
      "the receive tone is none the file can hold; exported as no tone",                                                             \
      "接收亚音无法写入文件，已按无亚音导出")                                                                                        \
    /* Channel plans (File > Channel plans, velquor-cli plans and plan) */                                                           \
    X(MenuFilePlans, "Channel P&lans", "信道方案(&L)")                                                                               \
    X(PlanItem, "%1 (%2 channels)", "%1（%2 个信道）")                                                                               \
    X(PlanItemNeedsBand, "%1 (%2 channels, needs %3)", "%1（%2 个信道，需要 %3）")                                                   \
    X(PlanChannels, "%1 channels", "%1 个信道")                                                                                      \
    X(PlanNoneFound, "No channel plans found", "未找到信道方案")                                                                     \
    X(PlanStep, "Channel plan %1", "信道方案 %1")                                                                                    \
    X(PlanNotFound, "no channel plan is named \"%1\"", "没有名为“%1”的信道方案")                                                     \
    X(PlanUnreadable, "The channel plan %1 cannot be read:", "信道方案 %1 无法读取：")                                               \
    X(PlanOutsideBand, "The channel plan %1 needs the band %2; the band in force is %3.",                                            \
      "信道方案 %1 需要 %2 频段，当前频段为 %3。")                                                                                   \
    X(PlanDoesNotFit,                                                                                                                \
      "The channel plan %1 has %2 channels: from channel %3 only %4 fit before the last channel.",                                   \
      "信道方案 %1 有 %2 个信道：从信道 %3 起，到最后一个信道为止只能放下 %4 个。")                                                  \
    X(PlanPlacedAdjusted, "Placed. These values were adjusted:", "已放置。以下数值已调整：")                                         \
    X(PlanItemNote, "%1 (%2 channels, %3)", "%1（%2 个信道，%3）")                                                                   \
    X(PlanItemUnreadable, "%1 (cannot be read: %2)", "%1（无法读取：%2）")                                                           \
    X(PlanGroup, "%1 – %2", "%1 至 %2")                                                                                              \
    X(PlanFitsNoBand, "fits no band: %1 outside %2", "不适合任何频段：%1超出 %2")                                                    \
    X(PlanFitsNoBandRefused, "The channel plan %1 %2; the band in force is %3.",                                                     \
      "信道方案 %1 %2；当前频段为 %3。")                                                                                             \
    X(PlanFitsNoBandAtAll, "fits no band: %1 outside every band",                                                                    \
      "不适合任何频段：%1不在任何频段内")                                                                                            \
    X(PlanLine, "line %1", "第 %1 行")                                                                                               \
    X(PlanLines, "lines %1", "第 %1 行")                                                                                             \
    X(ListSeparator, ", ", "、")                                                                                                     \
    X(PlansFolderMissing,                                                                                                            \
      "VELQUOR_PLANS_DIR names %1, which does not exist; the program's own channel plans are "                                       \
      "missing.",                                                                                                                    \
      "VELQUOR_PLANS_DIR 指定的 %1 不存在；程序自带的信道方案无法使用。")                                                            \
    X(PlansFolderUnreadable, "The channel plans folder %1 cannot be read: %2",                                                       \
      "无法读取信道方案文件夹 %1：%2")                                                                                               \
    /* The channel card (File > Print, Export PDF, velquor-cli print) */                                                             \
    X(MenuFilePrint, "&Print...", "打印(&P)...")                                                                                     \
    X(MenuFileExportPdf, "Export P&DF...", "导出 PDF(&D)...")                                                                        \
    X(CardTitle, "Channel card", "信道卡")                                                                                           \
    X(CardFile, "File", "文件")                                                                                                      \
    X(CardDate, "Date", "日期")                                                                                                      \
    X(CardChannelsInUse, "Channels in use: %1", "已用信道：%1")                                                                      \
    X(CardPrintFailed, "The channel card could not be printed.", "信道卡无法打印。")                                                 \
    X(MenuProgram, "Programming(&P)", "编程(&P)")                                                                                    \
    X(MenuProgramRead, "Read From Radio(&R)", "读频(&R)")                                                                            \
    X(MenuProgramWrite, "Write To Radio(&W)", "写频(&W)")                                                                            \
    X(EmbeddedMessage, "Embedded Message", "嵌入信息")                                                                               \
    X(MenuProgramDebug, "Debug Parameters(&D)", "调试(&D)")                                                                          \
    X(MenuProgramTest, "Test Frequency", "测试频率")                                                                                 \
    X(MenuAdvanced, "Advanded", "高级")                                                                                              \
    X(MenuSettings, "Settings(&S)", "设置(&S)")                                                                                      \
    X(MenuSettingsLock, "Lock(&L))", "锁定(&L)")                                                                                     \
    X(MenuPort, "Communication Port(&V)", "通信端口(&V)")                                                                            \
    X(MenuLanguages, "Languages(&L)", "语言选择(&L)")                                                                                \
    X(LanguageChinese, "Chinese", "中文")                                                                                            \
    X(MenuEnglish, "English)", "英文")                                                                                               \
    X(LanguageEnglish, "English", "英文")                                                                                            \
    X(MenuHelp, "Help(&H)", "帮助(&H)")                                                                                              \
    X(About, "About", "关于")                                                                                                        \
    /* Main window: panels and tool tips */                                                                                          \
    X(CopyrightLine, "Velquor radio programming software, all rights reserved",                                                      \
      "Velquor 对讲机写频软件，版权所有")                                                                                            \
    X(ModelLabel, "Model:", "机型：")                                                                                                \
    X(ModelK37, "K37", "K37")                                                                                                        \
    X(ModelT54, "T54", "T54")                                                                                                        \
    X(New, "New", "新建")                                                                                                            \
    X(Open, "Open", "打开")                                                                                                          \
    X(Save, "Save", "保存")                                                                                                          \
    X(Read, "Read", "读频")                                                                                                          \
    X(Write, "Write", "写频")                                                                                                        \
    X(Model, "Model", "机型")                                                                                                        \
    X(Range, "Range", "频段")                                                                                                        \
    X(FunctionSettings, "Funtions Settings", "功能设置")                                                                             \
    X(ProgramTitleMiddle, " Radio Software ", " 写频软件 ")                                                                          \
    X(FrequencyRange, "Frequence Range:", "频率范围：")                                                                              \
    X(CustomBand, "Custom:", "自定义:")                                                                                              \
    X(ChangeBandQuestion, "Change frequency channel list will remove,sure?",                                                         \
      "改变频段将清除频道列表,确定吗?")                                                                                              \
    /* Numbered message texts */                                                                                                     \
    X(Close, "&Close", "关闭(&C)")                                                                                                   \
    X(NoTone, "None", "无")                                                                                                          \
    X(Ok, "&OK", "确定(&O)")                                                                                                         \
    X(IncorrectFileType, "Incorrect File Type.", "文件类型不正确。")                                                                 \
    X(FileModified, "File has been modified, save it now?", "文件已被修改，是否保存？")                                              \
    X(AllDataCleared, "All data will be cleared.", "所有数据将被清空。")                                                             \
    X(Alert, "Alert!", "警告!")                                                                                                      \
    X(FrequencyOutOfRange, "Frequency is out of range", "频率超出范围.")                                                             \
    X(Caution, "Caution", "注意")                                                                                                    \
    /* Channel grid: column headers */                                                                                               \
    X(ColumnChannel, "CH", "信道")                                                                                                   \
    X(ColumnRxFrequency, "Rx Frequency", "接收频率")                                                                                 \
    X(ColumnTone, "QT/DQT", "亚音频")                                                                                                \
    X(ColumnTxFrequency, "Tx Frequency", "发射频率")                                                                                 \
    X(ColumnPower, "Power", "功率")                                                                                                  \
    X(ColumnBusyLock, "Busylock", "繁忙锁定")                                                                                        \
    X(ColumnBandwidth, "W\\N", "宽\\窄带")                                                                                           \
    X(ColumnScanAdd, "Scan Add", "扫描添加")                                                                                         \
    /* Channel grid: cell words */                                                                                                   \
    X(PowerLow, "Low", "低")                                                                                                         \
    X(PowerHigh, "Hight", "高")                                                                                                      \
    X(Off, "Off", "关")                                                                                                              \
    X(Carrier, "Carrier", "载波")                                                                                                    \
    X(Narrow, "Narrow", "窄带")                                                                                                      \
    X(Wide, "Wide", "宽带")                                                                                                          \
    X(No, "No", "无")                                                                                                                \
    X(Yes, "Yes", "有")                                                                                                              \
    /* Function settings: labels */                                                                                                  \
    X(SettingVoiceNotice, "Voice Notice", "语言通知")                                                                                \
    X(SettingTimeOutTimer, "Time-out Timer", "发射超时")                                                                             \
    X(SettingSquelchLevel, "Squelch Level", "静噪等级")                                                                              \
    X(SettingBatterySave, "Battery Save", "省电")                                                                                    \
    X(SettingBeep, "Beep", "提示音")                                                                                                 \
    X(SettingVox, "VOX", "VOX")                                                                                                      \
    X(SettingVoxGain, "Vox Gain", "VOX增益电平")                                                                                     \
    X(SettingVoxDelay, "Vox Delay Time", "VOX延迟时间")                                                                              \
    X(SettingKeyLock, "Key Lock", "按键锁定")                                                                                        \
    X(SettingCurrentVolume, "Current Volume", "当前音量等级")                                                                        \
    X(SettingScreenDisTime, "Screen Dis Time", "屏显时间")                                                                           \
    X(SettingScreenDis, "Screen Dis", "屏幕显示")                                                                                    \
    X(SettingEndOfTxTone, "End of TX Tone", "发射结束提示音")                                                                        \
    /* Function settings: items */                                                                                                   \
    X(On, "On", "开")                                                                                                                \
    X(Disabled, "Off", "禁止")                                                                                                       \
    X(Enabled, "On", "使能")                                                                                                         \
    X(DisplayOn, "On", "开启")                                                                                                       \
    X(DisplayOff, "Off", "关闭")                                                                                                     \
    X(SecondsValue, "%1S", "%1秒")                                                                                                   \
    X(SquelchLevelValue, "Level %1", "%1 级")                                                                                        \
    /* Channel grid: row operations */                                                                                               \
    X(RowCopy, "Copy", "复制")                                                                                                       \
    X(RowCut, "Cut", "剪切")                                                                                                         \
    X(RowPaste, "Paste", "粘贴")                                                                                                     \
    X(RowDelete, "Delete", "删除")                                                                                                   \
    X(RowInsert, "Insert empty row", "插入空行")                                                                                     \
    X(RowMoveUp, "Move up", "上移")                                                                                                  \
    X(RowMoveDown, "Move down", "下移")                                                                                              \
    X(LastChannelInUse, "The last channel is in use: empty it before inserting a row.",                                              \
      "最后一个信道已被使用，请先清空它再插入空行。")                                                                                \
    X(PasteRefused, "Nothing was pasted: line %1 cannot be read (\"%2\").",                                                          \
      "未粘贴：第 %1 行无法读取（“%2”）。")                                                                                          \
    /* Channel grid: changes to many channels at once (set, sort, close gaps, fill, find) */                                         \
    X(EditSetFor, "Set for selected channels", "设置所选信道")                                                                             \
    X(EditRxTone, "Rx tone", "接收亚音")                                                                                                 \
    X(EditTxTone, "Tx tone", "发射亚音")                                                                                                 \
    X(EditTxAsRx, "Tx as Rx", "发射频率同接收频率")                                                                                           \
    X(EditTxOffset, "Tx as Rx ± offset", "发射频率 = 接收频率 ± 频差")                                                                         \
    X(EditNoTx, "No Tx (receive only)", "不发射（只接收）")                                                                                  \
    X(EditOffsetLabel, "Offset in MHz (+ or -):", "频差（MHz，+ 或 -）：")                                                                  \
    X(EditSort, "Sort by frequency", "按频率排序")                                                                                        \
    X(EditCloseGaps, "Close gaps", "消除空信道")                                                                                          \
    X(EditFillSeries, "Fill a series", "填充频率序列")                                                                                     \
    X(EditFind, "Find", "查找")                                                                                                        \
    X(EditFindNext, "Find next", "查找下一个")                                                                                            \
    X(EditFindLabel, "Frequency or part of one (Rx or Tx):", "频率或其中一部分（接收或发射）：")                                                     \
    X(SeriesStart, "Start frequency (MHz)", "起始频率（MHz）")                                                                             \
    X(SeriesStep, "Step (kHz)", "步进（kHz）")                                                                                           \
    X(SeriesCount, "Count", "数量")                                                                                                    \
    X(StepSetField, "Set %1", "设置%1")                                                                                                \
    X(EditChooseChannels, "Choose channels by their number first.", "请先点击信道号选择信道。")                                                  \
    X(EditNotATone, "%1 \"%2\" names no tone: set to no tone", "%1 “%2” 不是亚音：已设为无亚音")                                                \
    X(EditOnlyReceives, "the channel only receives: its Tx tone stays as it was", "该信道只接收：发射亚音未改变")                                  \
    X(EditAdjusted, "Done. These values were adjusted:", "已完成。以下数值已调整：")                                                             \
    X(EditUnreadable, "\"%1\" cannot be read; nothing was changed.", "“%1” 无法读取，未作修改。")                                              \
    X(SeriesDoesNotFit, "Only %1 channels fit from channel %2 to the last channel; nothing was filled.",                             \
      "从信道 %2 到最后一个信道只能容纳 %1 个信道，未填充。")                                                                                              \
    X(FindNothing, "No channel has a frequency with \"%1\".", "没有信道的频率包含“%1”。")                                                      \
    X(PasteDoesNotFit, "Nothing was pasted: %1 of its lines fall past the last channel.",                                           \
      "未粘贴：其中 %1 行超出了最后一个信道。")                                                                                        \
    X(PasteRefusedLines, "Nothing was pasted. These lines cannot be read:", "未粘贴。以下各行无法读取：")                            \
    X(PasteAdjusted, "Pasted. These values were adjusted:", "已粘贴。以下数值已调整：")                                              \
    /* About box */                                                                                                                  \
    X(AboutSoftware, " Software", " 写频软件")                                                                                       \
    X(Edition, "Edition ", "版本 ")                                                                                                  \
    X(AllRightsReserved, "All rights reserved", "版权所有，保留一切权利")                                                            \
    X(MadeBy, "Made by Velquor", "Velquor 出品")                                                                                     \
    X(CustomerService, "Customer service", "客户服务")                                                                               \
    /* Communication port */                                                                                                         \
    X(CommunicationPort, "Communication Port", "通信端口")                                                                           \
    X(SerialPort, "COMM", "串口")                                                                                                    \
    X(PortOk, "OK", "确定")                                                                                                          \
    X(Cancel, "Cancel", "取消")                                                                                                      \
    /* The buttons of a message box, where a front end draws its own (the web page) */                                  \
    X(ButtonYes, "Yes", "是")                                                                                            \
    X(ButtonNo, "No", "否")                                                                                              \
    X(ButtonRetry, "Retry", "重试")                                                                                       \
    /* The web page: a browser without serial ports, and a port that would not open */ \
    X(WebSerialMissing, "This browser cannot reach a serial port. Read and write the radio from Chrome, Edge or Opera on a computer; files can be edited here.", "此浏览器无法使用串口。请在电脑上用 Chrome、Edge 或 Opera 读写对讲机；文件仍可在此编辑。") \
    X(PortFailedLinux, "On Linux, your user must be in the dialout group (sudo usermod -aG dialout $USER, then log in again), and no other program may hold the port.", "在 Linux 上，用户须属于 dialout 组（sudo usermod -aG dialout $USER，然后重新登录），且端口不能被其他程序占用。") \
    X(PortFailedWindows, "On Windows, close any other program that holds the port, and check in Device Manager that the cable's driver is installed.", "在 Windows 上，请关闭占用该端口的其他程序，并在设备管理器中确认数据线的驱动已安装。") \
    X(PortFailedMac, "On macOS, close any other program that holds the port, and check that the cable's driver is installed and allowed in System Settings.", "在 macOS 上，请关闭占用该端口的其他程序，并确认数据线的驱动已安装并在系统设置中获准。") \
    X(PortFailedChromeOs, "On a Chromebook, unplug the cable and plug it in again, then choose it once more.", "在 Chromebook 上，请拔下数据线重新插入，然后再次选择它。") \
    X(PortHint, "Choose a port, or type a device path such as /dev/ttyUSB0",                                                         \
      "选择串口，或输入设备路径（如 /dev/ttyUSB0）")                                                                                 \
    X(PortInvalid, "Enter a port as COM1 to COM255, or the path of a serial device.",                                                \
      "请输入 COM1 至 COM255，或串口设备的路径。")                                                                                   \
    /* Reading and writing the radio */                                                                                              \
    X(ReadDataFromRadio, "Read data from radio", "从对讲机读取数据")                                                                 \
    X(WriteDataToRadio, "Write data to radio", "向对讲机写入数据")                                                                   \
    X(CancelAccel, "&Cancel", "取消(&C)")                                                                                            \
    X(Password, "PassWord：", "密码：")                                                                                              \
    X(NewPassword, "New PassWord：", "新密码：")                                                                                     \
    X(CompletionPercentage, "Completion percentage", "完成进度")                                                                     \
    X(CheckConnection, "Check Connection. Retry or Cancel?", "检测连接。重试或取消？")                                               \
    X(Error, "Error", "错误")                                                                                                        \
    X(ModelTypeWrong, "Model type is wrong.", "机型类型错误。")                                                                      \
    X(Warning, "Warning", "警告")                                                                                                    \
    X(ReadingCompleted, "Reading completed!", "成功读完！")                                                                          \
    X(WritingCompleted, "Writing completed!", "成功写完！")                                                                          \
    X(CloneNoAnswer, "The radio did not answer.", "对讲机没有应答。")                                                                \
    X(CloneRefused, "The radio refused a frame (NAK).", "对讲机拒绝了数据帧（NAK）。")                                               \
    X(CloneUnreadable, "The radio's answer could not be read.", "无法识别对讲机的应答。")                                            \
    X(CloneBrokenOff, "The run was broken off.", "传输已中断。")                                                                     \
    X(CloneLinkLost, "The connection to the radio was lost.", "与对讲机的连接已断开。")                                              \
    /* Two sentences of a report: a space between them in English, none in Chinese */                                                \
    X(CloneTwoSentences, "%1 %2", "%1%2")                                                                                            \
    X(CloneNothingRead, "Nothing was read.", "未读取任何数据。")                                                                     \
    X(CloneHoldsPart, "The radio may hold part of the file: write it again.",                                                        \
      "对讲机中可能只有部分数据：请重新写入。")                                                                                      \
    X(CloneHoldsFile, "The radio holds the file.", "对讲机中的数据与文件一致。")                                                     \
    /* Tuning windows */                                                                                                             \
    X(TuneWindowTitle, "Velquor Tune", "Velquor 电调")                                                                               \
    X(TunePowerHigh, "Power(H)", "功率(高)")                                                                                         \
    X(TunePowerLow, "Power(L)", "功率(低)")                                                                                          \
    X(TuneSquelchWide, "SQ(W)", "静噪(宽)")                                                                                          \
    X(TuneSquelchNarrow, "SQ(N)", "静噪(窄)")                                                                                        \
    X(QtDeviation, "QT Deviation", "QT频偏")                                                                                         \
    X(DqtDeviation, "DQT Deviation", "DQT频偏")                                                                                      \
    X(VoiceDeviation, "Voice Deviation", "语音频偏")                                                                                 \
    X(NoiseDeviation, "Noise", "Noise")                                                                                              \
    X(BandMin, "Min", "下限")                                                                                                        \
    X(BandMax, "Max", "上限")                                                                                                        \
    X(FreqBand, "Freq Band", "频率范围")                                                                                             \
    X(BandRefused, "Frequency is wrong，Please reset.", "频段错误,请重新设置")                                                       \
    X(TuneOk, "确定(&O)", "确定(&O)")                                                                                                \
    X(TuneApply, "应用", "应用")
