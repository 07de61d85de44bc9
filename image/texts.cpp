#include "image/texts.h"

#include <array>
#include <utility>

namespace velquor {

namespace {
constexpr std::array<std::pair<int, std::string_view>, 20> kStrings{{
    {1107, "Embedded Message"},
    {2107, "嵌入信息"},
    {1135, "&Close"},
    {2135, "关闭(&C)"},
    {1137, "None"},
    {2137, "无"},
    {1156, "&OK"},
    {2156, "确定(&O)"},
    {1319, "Incorrect File Type."},
    {2319, "文件类型不正确。"},
    {1320, "File has been modified, save it now?"},
    {2320, "文件已被修改，是否保存？"},
    {1322, "All data will be cleared."},
    {2322, "所有数据将被清空。"},
    {1495, "Alert!"},
    {2495, "警告!"},
    {1654, "Frequency is out of range"},
    {2654, "频率超出范围."},
    {1655, "Caution"},
    {2655, "注意"},
}};
}  // namespace

std::string_view ResourceString(int number) {
    for (const auto& [id, text] : kStrings)
        if (id == number) return text;
    return {};
}

std::string_view ResourceText(int id, Language language) {
    return ResourceString(id + 1000 * LanguageFlagOf(language));
}

}  // namespace velquor
