// SPDX-License-Identifier: GPL-3.0-or-later
// The port list, its COM names and the port dialog's logic; the text of a port that does not open.

#include "link/mod_comm.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>
#include <algorithm>
#include <random>

#include "link/serial_link_port.h"

namespace velquor {
namespace {

// Joins name and device into one string such as "COM1=/dev/ttyS0", so a single vector comparison
// checks the names, the devices and the order of the list together.
std::vector<std::string> Names(const std::vector<SerialPortEntry>& list) {
    std::vector<std::string> names;
    for (const auto& e : list) names.push_back(e.name + "=" + e.device);
    return names;
}

TEST(FixedPortNumber, EachFamilyOwnsARange) {
    // A number is the start of the family's range plus the index in the path: ttyUSB starts at 33,
    // so ttyUSB2 gives 35. The result is 0 when no fixed number applies. ttyS32 must give 0
    // because 33 already belongs to ttyUSB0, and ttyUSB01 is refused although ttyUSB1 would be
    // accepted, which keeps one path per number.
    const std::pair<const char*, int> cases[] = {
        {"/dev/ttyS0", 1},     {"/dev/ttyS31", 32},   {"/dev/ttyS32", 0},   {"/dev/ttyUSB0", 33},
        {"/dev/ttyUSB2", 35},  {"/dev/ttyUSB31", 64}, {"/dev/ttyACM0", 65}, {"/dev/ttyAMA0", 97},
        {"/dev/rfcomm1", 114}, {"/dev/ttyUSB01", 0},  {"/dev/ttyUSB", 0},   {"/dev/ttyUSB1a", 0},
        {"/dev/ttyXRUSB0", 0}, {"/dev/pts/3", 0},     {"ttyS0", 0},
    };
    for (const auto& [path, number] : cases) EXPECT_EQ(FixedPortNumber(path), number) << path;
    // Every number of the ranges leads back to its device.
    for (int n = 1; n < FirstFreePortNumber; ++n) EXPECT_EQ(FixedPortNumber(FixedPortDevice(n)), n);
    EXPECT_EQ(FixedPortDevice(FirstFreePortNumber), "");
}

TEST(ListSerialPorts, NamesAreStableWhateverOrderTheSystemReports) {
    std::vector<SystemSerialDevice> devices{{"/dev/ttyUSB0", "FT232R USB UART"},
                                            {"/dev/ttyS0", ""},
                                            {"/dev/ttyXRUSB0", ""},
                                            {"/dev/ttyCH343USB0", "USB Single Serial"}};
    // The system does not report this device; the mapping alone must be enough to put it in the
    // list.
    const PortMappings mappings{{7, "/dev/pts/3"}};
    const auto list = ListSerialPorts(devices, mappings);
    // The result is sorted by number. The two devices outside the fixed ranges share the numbers
    // from 129 upwards in path order, so ttyCH343USB0 comes before ttyXRUSB0 although it was
    // reported after it.
    EXPECT_EQ(Names(list),
              (std::vector<std::string>{"COM1=/dev/ttyS0", "COM7=/dev/pts/3", "COM33=/dev/ttyUSB0",
                                        "COM129=/dev/ttyCH343USB0", "COM130=/dev/ttyXRUSB0"}));
    EXPECT_EQ(list[2].label(), "COM33 (/dev/ttyUSB0, FT232R USB UART)");
    EXPECT_EQ(list[0].label(), "COM1 (/dev/ttyS0)");

    // The constant seed repeats the same orders on every run, so a failure can be reproduced.
    std::mt19937 shuffle(7);
    for (int i = 0; i < 5; ++i) {
        std::ranges::shuffle(devices, shuffle);
        EXPECT_EQ(Names(ListSerialPorts(devices, mappings)), Names(list));
    }
    // A second adapter plugged in renames nothing that was there.
    devices.push_back({"/dev/ttyUSB1", ""});
    // The new adapter takes 34 from its own range, leaving 129 and 130 where they were. The search
    // is for name and device together, so a renumbered device would count as missing.
    const auto more = Names(ListSerialPorts(devices, mappings));
    for (const auto& name : Names(list))
        EXPECT_NE(std::ranges::find(more, name), more.end()) << name;
}

TEST(ListSerialPorts, AMappingTakesPrecedenceAndNoDeviceIsLost) {
    const std::vector<SystemSerialDevice> devices{{"/dev/ttyUSB0", "FT232R"}, {"/dev/ttyUSB1", ""}};
    // COM33 is mapped elsewhere: ttyUSB0 moves to the free numbers. ttyUSB1 is named by a mapping.
    const PortMappings mappings{{33, "/tmp/velquor-radio"}, {5, "/dev/ttyUSB1"}};
    const auto list = ListSerialPorts(devices, mappings);
    // ttyUSB1 appears once, as COM5, and not a second time under its fixed number 34. ttyUSB0
    // loses 33 to the mapping and gets 129, the first number past the fixed ranges.
    EXPECT_EQ(Names(list),
              (std::vector<std::string>{"COM5=/dev/ttyUSB1", "COM33=/tmp/velquor-radio",
                                        "COM129=/dev/ttyUSB0"}));
    EXPECT_TRUE(ListSerialPorts({}, {}).empty());
}

TEST(ParsePortName, ComAndANumberFrom1To255) {
    // Case and outer spaces don't matter, and a whole list label is accepted because the number
    // ends at a space; COM1x has a letter straight after the digit and is refused. The
    // eleven-digit number does not fit a 32-bit int, so it must be rejected rather than wrapped
    // into the range.
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"COM12", 12},
        {"com5", 5},
        {" COM3 ", 3},
        {"COM33 (/dev/ttyUSB0)", 33},
        {"COM255", 255},
        {"COM256", std::nullopt},
        {"COM0", std::nullopt},
        {"COM", std::nullopt},
        {"COMX", std::nullopt},
        {"COM1x", std::nullopt},
        {"COM99999999999", std::nullopt},
        {"", std::nullopt},
        {"/dev/ttyUSB0", std::nullopt},
        {"LPT1", std::nullopt},
    };
    for (const auto& [text, number] : cases)
        EXPECT_EQ(ParsePortName(text), number) << '"' << text << '"';
}

// Keeps the order it is given and does not sort, so positions in the result follow the arguments.
std::vector<SerialPortEntry> Ports(std::initializer_list<int> numbers) {
    std::vector<SerialPortEntry> list;
    for (int n : numbers)
        list.push_back({n, "COM" + std::to_string(n), "/dev/port" + std::to_string(n), ""});
    return list;
}

TEST(PortDialog, SelectsTheCurrentPortOrFallsBackToTheFirstAndPort1) {
    std::uint8_t port = 3;
    // The port is passed by reference and may be changed by the call. The selection is an index
    // into the entries, not a COM number: port 3 in {1, 3} is index 1.
    auto dialog = LoadPortDialog(Ports({1, 3}), port);
    EXPECT_EQ(dialog.selected, 1);
    EXPECT_EQ(port, 3);

    port = 1;
    dialog = LoadPortDialog(Ports({3, 4}), port);
    EXPECT_EQ(dialog.selected, 0);  // COM3 shown
    EXPECT_EQ(port, 1);             // and the number stays 1 until OK
    // Passes the selected entry's label back as the text, the way OK would, which turns the shown
    // COM3 into the chosen number.
    const PortChoice ok = ChoosePort(dialog.entries[0].label(), dialog.entries);
    EXPECT_EQ(ok.kind, PortChoice::Kind::Number);
    EXPECT_EQ(ok.number, 3);

    port = 9;
    dialog = LoadPortDialog(Ports({3, 4}), port);
    EXPECT_EQ(port, 1);  // the fallback holds even if the dialog is then cancelled

    // With no ports to offer there is no fallback to 1: the stored number survives and nothing is
    // selected.
    port = 9;
    dialog = LoadPortDialog({}, port);
    EXPECT_EQ(dialog.selected, -1);
    EXPECT_TRUE(dialog.entries.empty());
    EXPECT_EQ(port, 9);
}

TEST(PortDialog, OkReadsTheNumberOrAcceptsADevicePath) {
    auto list = Ports({3, 33});
    list[1].device = "/dev/ttyUSB0";
    struct Case {
        const char* text;
        PortChoice::Kind kind;
        int number;
    };
    // A path that is already listed gives its existing number, here 33, instead of a second
    // mapping. An unlisted path gets the highest number not in use, counting down from 255, while
    // the port list hands out its free numbers from 129 up.
    const Case cases[] = {
        {"COM12", PortChoice::Kind::Number, 12},
        {"com12", PortChoice::Kind::Number, 12},  // a port not listed may still be typed
        {"/dev/ttyUSB0", PortChoice::Kind::Number, 33},
        {" /tmp/velquor-radio ", PortChoice::Kind::NewMapping, 255},
        {"COM0", PortChoice::Kind::Invalid, 0},
        {"COM300", PortChoice::Kind::Invalid, 0},
        {"radio", PortChoice::Kind::Invalid, 0},
        {"", PortChoice::Kind::Invalid, 0},
    };
    for (const auto& c : cases) {
        const PortChoice choice = ChoosePort(c.text, list);
        EXPECT_EQ(choice.kind, c.kind) << c.text;
        EXPECT_EQ(choice.number, c.number) << c.text;
    }
    EXPECT_EQ(ChoosePort("/tmp/velquor-radio", list).device, "/tmp/velquor-radio");
    // The new name keeps clear of the numbers in use.
    EXPECT_EQ(ChoosePort("/tmp/other", Ports({255, 254})).number, 253);
}

TEST(ResolvePortTarget, ComNamesAndDevicePaths) {
    const std::vector<SerialPortEntry> list{{7, "COM7", "/dev/pts/3", ""}};
    EXPECT_EQ(ResolvePortTarget("COM7", list), "/dev/pts/3");
    // 34 lies in the ttyUSB range that starts at 33, so the index is 1.
    EXPECT_EQ(ResolvePortTarget("COM34", list), "/dev/ttyUSB1");  // absent now, named by its range
    EXPECT_EQ(ResolvePortTarget("/dev/pts/9", list), "/dev/pts/9");
    std::string why;
    // 200 is neither listed nor inside a fixed range, so no device can be derived; the optional
    // last argument then receives a reason that quotes the input.
    EXPECT_EQ(ResolvePortTarget("COM200", list, &why), std::nullopt);
    EXPECT_NE(why.find("COM200"), std::string::npos);
    EXPECT_EQ(ResolvePortTarget("radio", list, &why), std::nullopt);
    EXPECT_NE(why.find("radio"), std::string::npos);
}

TEST(PortMappings, StoredInTheSettingsWhateverTheCaseOfTheKey) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QSettings settings(dir.filePath("ports.conf"), QSettings::IniFormat);
    // QSettings puts the open group in front of each key, so the group is closed again before the
    // mapping functions receive the same object.
    settings.beginGroup(PortSettingsGroup);
    settings.setValue("com5", "/dev/pts/5");
    settings.setValue("COMX", "/dev/pts/6");  // no number: ignored
    settings.setValue("COM9", "");            // no device: ignored
    settings.endGroup();
    StorePortMapping(settings, 12, "/tmp/velquor-radio");
    EXPECT_EQ(LoadPortMappings(settings),
              (PortMappings{{5, "/dev/pts/5"}, {12, "/tmp/velquor-radio"}}));
    // This entry was stored as "com5". Keys in Qt's INI files are case-sensitive on Linux, so
    // removing only "COM5" would leave the mapping in place.
    RemovePortMapping(settings, 5);
    EXPECT_EQ(LoadPortMappings(settings), (PortMappings{{12, "/tmp/velquor-radio"}}));
}

TEST(PortOpenErrorText, SaysWhatToDoAboutAPermissionError) {
    const QString denied = PortOpenErrorText("/dev/ttyUSB0", QSerialPort::PermissionError,
                                             "Permission denied", true, "dialout");
    EXPECT_TRUE(denied.startsWith("Permission denied (/dev/ttyUSB0)"));
    EXPECT_TRUE(denied.contains("group dialout"));
    EXPECT_TRUE(denied.contains("usermod -aG dialout"));

    const QString otherGroup = PortOpenErrorText("/dev/ttyACM0", QSerialPort::PermissionError,
                                                 "Permission denied", true, "uucp");
    EXPECT_TRUE(otherGroup.contains("group uucp"));

    // The error code is the same as for missing rights; the flag and the system's text differ.
    // Joining a group would not help against a lock held elsewhere, so the usermod advice must not
    // appear.
    const QString locked =
        PortOpenErrorText("/dev/ttyUSB0", QSerialPort::PermissionError,
                          "Permission error while locking the device", false, "dialout");
    EXPECT_TRUE(locked.contains("Another program"));
    EXPECT_FALSE(locked.contains("usermod"));

    // Other errors get no advice, which is why the whole text is compared: the system's message
    // followed by the device in brackets.
    EXPECT_EQ(PortOpenErrorText("/dev/ttyUSB9", QSerialPort::DeviceNotFoundError,
                                "No such file or directory", false, ""),
              "No such file or directory (/dev/ttyUSB9)");
}

}  // namespace
}  // namespace velquor
