#include "link/clone_texts.h"

#include <cmath>

#include "image/texts.h"

namespace velquor {

CloneCaptions CloneWindowCaptions(CloneDirection direction, const DisplayLocale& locale) {
    CloneCaptions c;
    const bool read = direction == CloneDirection::Read;
    c.window = read ? locale.pick("从对讲机读取数据", "Read data from radio")
                    : locale.pick("向对讲机写入数据", "Write data to radio");
    c.okButton = read ? locale.pick("读频", "Read") : locale.pick("写频", "Write");
    c.cancelButton = locale.pick("取消(&C)", "&Cancel");
    c.passwordLabel = locale.pick("密码：", "PassWord：");
    c.newPasswordLabel = locale.pick("新密码：", "New PassWord：");
    return c;
}

namespace {
std::string_view ProgressCaption(const DisplayLocale& locale) {
    return locale.pick("完成进度", "Completion percentage");
}
}  // namespace

std::string ProgressText(int value, int maximum, const DisplayLocale& locale) {
    const long percent = maximum > 0 ? std::lround(100.0 * value / maximum) : 0;
    return std::string(ProgressCaption(locale)) + ": " + std::to_string(percent) + "%";
}

std::string ProgressStartText(const DisplayLocale& locale) {
    return std::string(ProgressCaption(locale)) + ":  0%";
}

Message ConnectionQuestion(const DisplayLocale& locale) {
    Message m;
    m.text = locale.pick("检测连接。重试或取消？", "Check Connection. Retry or Cancel?");
    m.title = locale.pick("错误", "Error");
    m.buttons = Buttons::RetryCancel;
    m.icon = Icon::Error;
    m.defaultButton = Answer::Retry;
    return m;
}

Message ModelMismatchMessage(const DisplayLocale& locale) {
    Message m;
    m.text = locale.pick("机型类型错误。", "Model type is wrong.");
    m.title = locale.pick("警告", "Warning");
    m.buttons = Buttons::OkCancel;
    m.icon = Icon::Warning;
    return m;
}

Message CompletedMessage(CloneDirection direction, const DisplayLocale& locale) {
    Message m;
    m.text = direction == CloneDirection::Read ? locale.pick("成功读完！", "Reading completed!")
                                               : locale.pick("成功写完！", "Writing completed!");
    m.title = std::string(ProductName);
    m.buttons = Buttons::Ok;
    m.icon = Icon::Information;
    return m;
}

Message PortErrorMessage(const std::string& platformText) {
    Message m;
    m.text = platformText;
    m.title = "Error";
    m.buttons = Buttons::Ok;
    m.icon = Icon::Warning;
    return m;
}

}  // namespace velquor
