// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/mod_comm.h"

#include <QSerialPortInfo>
#include <QSettings>
#include <algorithm>
#include <cctype>
#include <set>

#include "platform/settings_store.h"

namespace velquor {

namespace {
// Translates between device paths and COM numbers, and decides what the port dialog's text means.
// The family table drives both directions, FixedPortNumber from path to number and FixedPortDevice
// back. ListSerialPorts merges the system's devices with the stored mappings into a numbered list,
// which DevicePathOf, ResolvePortTarget, LoadPortDialog and ChoosePort then work on. ParsePortName
// is the common reader of COM names, for typed text and settings keys alike. The only lasting
// state is the settings group that the mapping functions read and write.
struct Family {
    std::string_view prefix;  // device name without /dev/
    int first;                // COM number of device 0
    int count;
};
// The ranges abut without overlapping: 1+32=33, 33+32=65, 65+32=97, 97+16=113, 113+16=129, which
// is FirstFreePortNumber. A changed row must keep that, or two devices could claim one number; it
// also changes which device a COM number means.
constexpr Family Families[] = {
    {"ttyS", 1, 32},    {"ttyUSB", 33, 32},  {"ttyACM", 65, 32},
    {"ttyAMA", 97, 16}, {"rfcomm", 113, 16},
};

// The result is a view into the caller's characters, so it must not outlive them. The casts are
// needed because isspace is undefined for negative char values.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

std::string ComName(int number) {
    return "COM" + std::to_string(number);
}
}  // namespace

// The text can be fed back to ParsePortName, which stops at the space after the number: "COM33
// (/dev/ttyUSB0, FT232R USB UART)" reads as 33.
std::string SerialPortEntry::label() const {
    std::string text = name + " (" + device;
    if (!description.empty()) text += ", " + description;
    return text + ")";
}

int FixedPortNumber(std::string_view devicePath) {
    constexpr std::string_view dev = "/dev/";
    if (!devicePath.starts_with(dev)) return 0;
    const std::string_view name = devicePath.substr(dev.size());
    for (const Family& f : Families) {
        if (!name.starts_with(f.prefix)) continue;
        const std::string_view digits = name.substr(f.prefix.size());
        // At most three digits also keeps stoi below from overflowing.
        if (digits.empty() || digits.size() > 3) continue;
        if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        // Without this, ttyUSB02 would get the same number as ttyUSB2, and FixedPortDevice could
        // not lead back to it.
        if (digits.size() > 1 && digits[0] == '0') continue;
        const int index = std::stoi(std::string(digits));
        // A device beyond its family's count ends up with 0: ttyUSB32 would otherwise get
        // 33+32=65, which belongs to ttyACM0.
        if (index < f.count) return f.first + index;
    }
    return 0;
}

// Pure arithmetic, with no look at whether the device exists: 35 falls in the range from 33, and
// 35-33 gives /dev/ttyUSB2.
std::string FixedPortDevice(int number) {
    for (const Family& f : Families)
        if (number >= f.first && number < f.first + f.count)
            return "/dev/" + std::string(f.prefix) + std::to_string(number - f.first);
    return {};
}

// Numbers are given out in three passes, and the order sets the precedence: stored mappings, then
// family ranges, then free numbers from 129. The sets used and mappedDevices carry what earlier
// passes have taken.
std::vector<SerialPortEntry> ListSerialPorts(const std::vector<SystemSerialDevice>& devices,
                                             const PortMappings& mappings) {
    std::vector<SerialPortEntry> list;
    std::set<int> used;
    std::set<std::string> mappedDevices;
    std::map<std::string, std::string> descriptions;
    for (const auto& d : devices) descriptions.emplace(d.path, d.description);

    for (const auto& [number, device] : mappings) {
        // A mapping skipped here does not reserve its device, which can still get a number in the
        // later passes.
        if (number < 1 || number > MaxPortNumber || device.empty()) continue;
        const auto known = descriptions.find(device);
        // A mapped device is listed even when the system does not report it, with an empty
        // description. Two numbers mapped to one device give two entries.
        list.push_back({number, ComName(number), device,
                        known != descriptions.end() ? known->second : std::string()});
        used.insert(number);
        mappedDevices.insert(device);
    }

    std::vector<SystemSerialDevice> sorted = devices;
    // Sorting makes the free numbers independent of the order in which the system reports devices.
    // It compares characters, so a path ending in 10 comes before one ending in 2.
    std::sort(
        sorted.begin(), sorted.end(),
        [](const SystemSerialDevice& a, const SystemSerialDevice& b) { return a.path < b.path; });
    std::vector<const SystemSerialDevice*> unnumbered;
    for (const auto& d : sorted) {
        if (mappedDevices.contains(d.path)) continue;
        const int fixed = FixedPortNumber(d.path);
        // A mapping may have taken the device's own number. With COM33 mapped to a
        // pseudo-terminal, ttyUSB0 waits here and gets a free number such as 129.
        if (fixed == 0 || used.contains(fixed)) {
            // The pointers refer into sorted, which must not change until the last pass is done.
            unnumbered.push_back(&d);
            continue;
        }
        list.push_back({fixed, ComName(fixed), d.path, d.description});
        used.insert(fixed);
        mappedDevices.insert(d.path);
    }
    int next = FirstFreePortNumber;
    for (const SystemSerialDevice* d : unnumbered) {
        if (mappedDevices.contains(d->path)) continue;  // listed twice by the system
        while (next <= MaxPortNumber && used.contains(next)) ++next;
        // Once 255 is passed, the remaining devices are left out of the list.
        if (next > MaxPortNumber) break;
        list.push_back({next, ComName(next), d->path, d->description});
        used.insert(next);
        mappedDevices.insert(d->path);
    }

    std::sort(list.begin(), list.end(), [](const SerialPortEntry& a, const SerialPortEntry& b) {
        return a.number < b.number;
    });
    return list;
}

std::optional<int> ParsePortName(std::string_view text) {
    text = Trim(text);
    if (text.size() < 4) return std::nullopt;
    for (int i = 0; i < 3; ++i)
        if (std::toupper(static_cast<unsigned char>(text[i])) != "COM"[i]) return std::nullopt;
    std::size_t end = 3;
    int value = 0;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') {
        value = value * 10 + (text[end] - '0');
        // Checking after each digit keeps value at 2559 or less, so a long row of digits cannot
        // overflow it.
        if (value > MaxPortNumber) return std::nullopt;
        ++end;
    }
    // Rejects text with no digit after "COM", and COM0.
    if (end == 3 || value < 1) return std::nullopt;
    // What may follow the number is the rest of a label: " (/dev/ttyUSB0)".
    if (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end])) &&
        text[end] != '(')
        return std::nullopt;
    return value;
}

std::string DevicePathOf(int number, const std::vector<SerialPortEntry>& list) {
    // The list goes first so that a mapping wins over the range its number lies in.
    for (const auto& e : list)
        if (e.number == number) return e.device;
    return FixedPortDevice(number);
}

std::optional<std::string> ResolvePortTarget(std::string_view target,
                                             const std::vector<SerialPortEntry>& list,
                                             std::string* why) {
    const std::string_view text = Trim(target);
    if (const auto number = ParsePortName(text)) {
        std::string device = DevicePathOf(*number, list);
        if (!device.empty()) return device;
        if (why)
            *why = ComName(*number) +
                   " stands for no device; map it in the settings group SerialPorts or give a "
                   "device path";
        return std::nullopt;
    }
    // A path is taken as typed; whether it exists or is listed is not checked here.
    if (!text.empty() && text.front() == '/') return std::string(text);
    if (why) *why = "\"" + std::string(text) + "\" is neither COM1..COM255 nor a device path";
    return std::nullopt;
}

PortDialogState LoadPortDialog(std::vector<SerialPortEntry> list, std::uint8_t& PortNumber) {
    PortDialogState dialog;
    dialog.entries = std::move(list);
    if (dialog.entries.empty()) return dialog;
    const std::string current = ComName(PortNumber);
    for (std::size_t i = 0; i < dialog.entries.size(); ++i) {
        // The comparison is by name; ComName takes an int, so the 8-bit PortNumber is printed as
        // digits, not as a character.
        if (dialog.entries[i].name == current) {
            dialog.selected = static_cast<int>(i);
            return dialog;
        }
    }
    dialog.selected = 0;
    PortNumber = 1;
    return dialog;
}

PortChoice ChoosePort(std::string_view text, const std::vector<SerialPortEntry>& list) {
    PortChoice choice;
    // A COM name is accepted whether or not the list has it.
    if (const auto number = ParsePortName(text)) {
        choice.kind = PortChoice::Kind::Number;
        choice.number = *number;
        return choice;
    }
    const std::string_view path = Trim(text);
    // The choice still has its initial kind, Invalid, as it does when the loop below finds no free
    // number.
    if (path.empty() || path.front() != '/') return choice;
    for (const auto& e : list) {
        if (e.device == path) {
            choice.kind = PortChoice::Kind::Number;
            choice.number = e.number;
            return choice;
        }
    }
    // Only numbers in the given list count as taken: if 255 is listed and 254 is not, the path
    // gets 254. Nothing is stored here; that is left to the caller.
    for (int n = MaxPortNumber; n >= 1; --n) {
        if (std::none_of(list.begin(), list.end(),
                         [n](const SerialPortEntry& e) { return e.number == n; })) {
            choice.kind = PortChoice::Kind::NewMapping;
            choice.number = n;
            choice.device = std::string(path);
            return choice;
        }
    }
    return choice;
}

PortMappings LoadPortMappings(QSettings& settings) {
    PortMappings mappings;
    settings.beginGroup(PortSettingsGroup);
    for (const QString& key : settings.childKeys()) {
        const auto number = ParsePortName(key.toStdString());
        // Blank values and keys that are no COM name are skipped, so one bad entry does not spoil
        // the rest.
        const QString device = settings.value(key).toString().trimmed();
        // "com5" names COM5 as well; the key's case does not matter.
        if (number && !device.isEmpty()) mappings[*number] = device.toStdString();
    }
    settings.endGroup();
    return mappings;
}

void StorePortMapping(QSettings& settings, int number, const std::string& device) {
    settings.beginGroup(PortSettingsGroup);
    settings.setValue(QString::fromStdString(ComName(number)), QString::fromStdString(device));
    settings.endGroup();
    settings.sync();
}

void RemovePortMapping(QSettings& settings, int number) {
    settings.beginGroup(PortSettingsGroup);
    // childKeys() returns a list of its own, so removing while looping is fine. Comparing parsed
    // numbers removes "com5" along with "COM5".
    for (const QString& key : settings.childKeys())
        if (ParsePortName(key.toStdString()) == number) settings.remove(key);
    settings.endGroup();
    settings.sync();
}

QSettings ProgramSettings() {
    return SettingsStore::Open();
}

std::vector<SystemSerialDevice> SystemSerialDevices() {
    std::vector<SystemSerialDevice> devices;
    // systemLocation() gives the full path, which FixedPortNumber needs for its /dev/ prefix.
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        devices.push_back({info.systemLocation().toStdString(), info.description().toStdString()});
    return devices;
}

// Settings and devices are read anew on each call, so a newly plugged adapter or a new mapping
// shows up the next time.
std::vector<SerialPortEntry> ListSerialPorts() {
    QSettings settings = ProgramSettings();
    return ListSerialPorts(SystemSerialDevices(), LoadPortMappings(settings));
}

}  // namespace velquor
