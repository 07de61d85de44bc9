// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The captions of the main window: the catalogue word each control shows, by the object name of
// the control. RefreshCaptions applies the table in this order; the function settings, the band
// box items and the grid headers come from their own lists.

#include <array>
#include <string_view>

#include "image/catalogue.h"

namespace velquor {

enum class CaptionProperty { Text, ToolTip };

struct Caption {
    std::string_view objectName;
    Word word;
    CaptionProperty property = CaptionProperty::Text;
};

inline constexpr std::array<Caption, 45> MainWindowCaptions{{
    {"mnuFile", Word::MenuFile},
    {"mnuFileNew", Word::MenuFileNew},
    {"mnuFileOpen", Word::MenuFileOpen},
    {"mnuFileSave", Word::MenuFileSave},
    {"mnuFile_SaveAs", Word::MenuFileSaveAs},
    {"mnuFileExit", Word::MenuFileExit},
    {"mnuFile_ImportCsv", Word::MenuFileImportCsv},
    {"mnuFile_ExportCsv", Word::MenuFileExportCsv},
    {"mnuEdit", Word::MenuEdit},
    {"mnuEdit_Cut", Word::RowCut},
    {"mnuEdit_Copy", Word::RowCopy},
    {"mnuEdit_Paste", Word::RowPaste},
    {"mnuEdit_Delete", Word::RowDelete},
    {"mnuEdit_Insert", Word::RowInsert},
    {"mnuEdit_MoveUp", Word::RowMoveUp},
    {"mnuEdit_MoveDown", Word::RowMoveDown},
    {"mnuEdit_SelectAll", Word::EditSelectAll},
    {"mnuProgram", Word::MenuProgram},
    {"mnuProgram_Read", Word::MenuProgramRead},
    {"mnuProgram_Write", Word::MenuProgramWrite},
    {"mnuProgram_Emb", Word::EmbeddedMessage},
    {"mnuProgram_Debug", Word::MenuProgramDebug},
    {"mnuProgram_Test", Word::MenuProgramTest},
    {"mnuAdvanded", Word::MenuAdvanced},
    {"mnuSet", Word::MenuSettings},
    {"mnuSet_Lock", Word::MenuSettingsLock},
    {"mnuCOM", Word::MenuPort},
    {"mnuLan", Word::MenuLanguages},
    {"mnuLan_CHS", Word::LanguageChinese},
    {"mnuLan_Eng", Word::MenuEnglish},
    {"mnuHelp", Word::MenuHelp},
    {"mnuHelp_About", Word::About},
    {"Label3", Word::CopyrightLine},
    {"Label4", Word::ModelLabel},
    {"Option1", Word::ModelK37},
    {"Option2", Word::ModelT54},
    {"tlbActions_New", Word::New, CaptionProperty::ToolTip},
    {"tlbActions_Open", Word::Open, CaptionProperty::ToolTip},
    {"tlbActions_Save", Word::Save, CaptionProperty::ToolTip},
    {"tlbActions_Read", Word::Read, CaptionProperty::ToolTip},
    {"tlbActions_Write", Word::Write, CaptionProperty::ToolTip},
    {"tlbActions_Help", Word::About, CaptionProperty::ToolTip},
    {"Frame3", Word::Model},
    {"Label1", Word::Range},
    {"Frame4", Word::FunctionSettings},
}};

}  // namespace velquor
