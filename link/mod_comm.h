// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The serial ports the user chooses from, named "COM" and a number as the radio's users know
// them, and the logic of the port dialog (frmComPort).
//
// Linux has no list of COM names, so the names are made here, the same on every start whatever
// else is plugged in: each family of device names owns a range of numbers,
//   /dev/ttyS0..31 -> COM1..32,  /dev/ttyUSB0..31 -> COM33..64,  /dev/ttyACM0..31 -> COM65..96,
//   /dev/ttyAMA0..15 -> COM97..112,  /dev/rfcomm0..15 -> COM113..128,
// and any other device gets the first free number from COM129 on, in the order of its path.
// A settings entry (group "SerialPorts", key "COMn", value a device path) names any device,
// a pseudo-terminal of the virtual radio for example; it takes precedence over the ranges.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QSettings;

namespace velquor {

inline constexpr int MaxPortNumber = 255;
inline constexpr int FirstFreePortNumber = 129;
inline constexpr const char* PortSettingsGroup = "SerialPorts";

// A serial device the system reports.
struct SystemSerialDevice {
    std::string path;         // "/dev/ttyUSB0"
    std::string description;  // "FT232R USB UART", or empty
};

struct SerialPortEntry {
    int number = 0;      // n of COMn
    std::string name;    // "COM33"
    std::string device;  // "/dev/ttyUSB0"
    std::string description;
    // What the port box shows: the name first, so OK can read the number after "COM".
    std::string label() const;
};

using PortMappings = std::map<int, std::string>;  // COM number -> device path

// The number a device's name gives it (/dev/ttyUSB2 -> 35); 0 when its family has no range.
int FixedPortNumber(std::string_view devicePath);
// The device a number of the ranges stands for (35 -> /dev/ttyUSB2); empty outside them.
std::string FixedPortDevice(int number);

// The port list: the system's devices and the mapped ones, sorted by number. Empty when there
// are none.
std::vector<SerialPortEntry> ListSerialPorts(const std::vector<SystemSerialDevice>& devices,
                                             const PortMappings& mappings);

// The number in "COM12", "com12" or a label "COM12 (/dev/ttyUSB0)": 1..255, else nothing.
std::optional<int> ParsePortName(std::string_view text);

// The device behind COMn: from the list, or from the ranges when the device is absent now.
// Empty when the number means nothing.
std::string DevicePathOf(int number, const std::vector<SerialPortEntry>& list);

// What the user typed for a port: "COMn" or a device path. The device path, or nothing with an
// explanation in *why.
std::optional<std::string> ResolvePortTarget(std::string_view target,
                                             const std::vector<SerialPortEntry>& list,
                                             std::string* why = nullptr);

// The port dialog ------------------------------------------------------------------------------

struct PortDialogState {
    std::vector<SerialPortEntry> entries;  // in the order of the list box
    int selected = -1;                     // -1 when there is no port at all
};

// Opening the dialog: the current port is selected; when it is not listed the first entry is
// selected and PortNumber becomes 1 (even if the dialog is then cancelled). An empty list leaves
// PortNumber alone.
PortDialogState LoadPortDialog(std::vector<SerialPortEntry> list, std::uint8_t& PortNumber);

// OK with the text of the port box.
struct PortChoice {
    enum class Kind {
        Number,      // "COMn" with n from 1 to 255: PortNumber becomes n
        NewMapping,  // a device path no COM name stands for yet: store number -> device, then
                     // PortNumber becomes number
        Invalid,     // anything else: PortNumber stays, the dialog stays open for a correction
    } kind = Kind::Invalid;
    int number = 0;
    std::string device;
};
// A typed device path that is listed chooses its COM name; an unlisted one gets the highest
// number no entry uses, counting down from 255, so it stays clear of the ranges above.
PortChoice ChoosePort(std::string_view text, const std::vector<SerialPortEntry>& list);

// Settings and the system ----------------------------------------------------------------------

PortMappings LoadPortMappings(QSettings& settings);
void StorePortMapping(QSettings& settings, int number, const std::string& device);
void RemovePortMapping(QSettings& settings, int number);

// The settings file of the program (~/.config/Velquor/Velquor.conf), which also keeps the stored
// "Model" and "Language".
QSettings ProgramSettings();

std::vector<SystemSerialDevice> SystemSerialDevices();
// The system's devices and the stored mappings.
std::vector<SerialPortEntry> ListSerialPorts();

}  // namespace velquor
