#pragma once
// Every caption of the main window in both languages, by the object name of its control.
// RefreshCaptions applies the table in this order; the function settings, the band box items and
// the grid headers come from their own tables.

#include <array>
#include <string_view>

namespace velquor {

enum class CaptionProperty { Text, ToolTip };

struct Caption {
    std::string_view objectName;
    std::string_view chinese;
    std::string_view english;
    CaptionProperty property = CaptionProperty::Text;
};

inline constexpr std::array<Caption, 34> MainWindowCaptions{{
    {"mnuFile", "文件(&F)", "File(&F)"},
    {"mnuFileNew", "新建(&N)", "New(&N)"},
    {"mnuFileOpen", "打开(&O)", "Open(&O)"},
    {"mnuFileSave", "保存(&S)", "Save(&S)"},
    {"mnuFile_SaveAs", "另存为(&A)", "Save &As"},
    {"mnuFileExit", "退出(&Q)", "Exit(&Q)"},
    {"mnuProgram", "编程(&P)", "Programming(&P)"},
    {"mnuProgram_Read", "读频(&R)", "Read From Radio(&R)"},
    {"mnuProgram_Write", "写频(&W)", "Write To Radio(&W)"},
    {"mnuProgram_Emb", "嵌入信息", "Embedded Message"},
    {"mnuProgram_Debug", "调试(&D)", "Debug Parameters(&D)"},
    {"mnuProgram_Test", "测试频率", "Test Frequency"},
    {"mnuAdvanded", "高级", "Advanded"},
    {"mnuSet", "设置(&S)", "Settings(&S)"},
    {"mnuSet_Lock", "锁定(&L)", "Lock(&L))"},
    {"mnuCOM", "通信端口(&V)", "Communication Port(&V)"},
    {"mnuLan", "语言选择(&L)", "Languages(&L)"},
    {"mnuLan_CHS", "中文", "Chinese"},
    {"mnuLan_Eng", "英文", "English)"},
    {"mnuHelp", "帮助(&H)", "Help(&H)"},
    {"mnuHelp_About", "关于", "About"},
    {"Label3", "Velquor 对讲机写频软件，版权所有", "Velquor radio programming software, all rights reserved"},
    {"Label4", "机型：", "Model:"},
    {"Option1", "K37", "K37"},
    {"Option2", "T54", "T54"},
    {"tlbActions_New", "新建", "New", CaptionProperty::ToolTip},
    {"tlbActions_Open", "打开", "Open", CaptionProperty::ToolTip},
    {"tlbActions_Save", "保存", "Save", CaptionProperty::ToolTip},
    {"tlbActions_Read", "读频", "Read", CaptionProperty::ToolTip},
    {"tlbActions_Write", "写频", "Write", CaptionProperty::ToolTip},
    {"tlbActions_Help", "关于", "About", CaptionProperty::ToolTip},
    {"Frame3", "机型", "Model"},
    {"Label1", "频段", "Range"},
    {"Frame4", "功能设置", "Funtions Settings"},
}};

}  // namespace velquor
