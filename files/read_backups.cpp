// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/read_backups.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <fstream>
#include <map>
#include <optional>
#include <system_error>
#include <tuple>

#include "files/atomic_replace.h"
#include "files/data_file_io.h"
#include "files/user_folders.h"
#include "image/shown_text.h"

namespace velquor {

namespace {

constexpr std::string_view kPrefix = "read-";
constexpr std::string_view kSuffix = ".tw";
constexpr std::size_t kStampLength = 15;  // YYYYMMDD-HHMMSS
// The names of the backups in the order they were kept, one a line. A clock set ahead once
// leaves names (and file times) in the future; this order is the one pruning trusts.
constexpr std::string_view kKeptOrder = ".kept-order";

// Adds a backup's name to the folder's list, and rewrites the list without the names of files
// no longer there when it has grown well past what the folder keeps.
void NoteKept(const std::filesystem::path& folder, const std::string& name) {
    const std::filesystem::path list = folder / kKeptOrder;
    std::ofstream(list, std::ios::app) << name << '\n';
}

void TrimKeptOrder(const std::filesystem::path& folder,
                   const std::vector<std::filesystem::path>& remaining) {
    const std::filesystem::path list = folder / kKeptOrder;
    std::error_code ec;
    if (std::filesystem::file_size(list, ec) < 64 * 1024 || ec) return;
    std::string text;
    for (const auto& path : remaining) text += path.filename().string() + "\n";
    WriteFileAtomically(list,
                        std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

bool AllDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The time stamp and number of a backup's name; nothing for any other name.
struct BackupKey {
    std::string stamp;
    int number = 1;
    std::string name;
};

// By time stamp, then number, then the whole name.
bool Earlier(const BackupKey& a, const BackupKey& b) {
    if (a.stamp != b.stamp) return a.stamp < b.stamp;
    if (a.number != b.number) return a.number < b.number;
    return a.name < b.name;
}

std::optional<BackupKey> KeyOf(const std::string& name) {
    if (name.size() < kPrefix.size() + kStampLength + kSuffix.size()) return std::nullopt;
    if (!name.starts_with(kPrefix) || !name.ends_with(kSuffix)) return std::nullopt;
    const std::string stamp = name.substr(kPrefix.size(), kStampLength);
    if (!AllDigits(std::string_view(stamp).substr(0, 8)) || stamp[8] != '-' ||
        !AllDigits(std::string_view(stamp).substr(9)))
        return std::nullopt;
    const std::string rest =
        name.substr(kPrefix.size() + kStampLength,
                    name.size() - kPrefix.size() - kStampLength - kSuffix.size());
    if (!rest.empty() && rest[0] != '-' && rest[0] != '_') return std::nullopt;
    BackupKey key{stamp, 1, name};
    // A port label never holds '_', so one marks the number.
    if (const auto mark = rest.rfind('_'); mark != std::string::npos) {
        const std::string digits = rest.substr(mark + 1);
        if (digits.empty() || digits.size() > 6 || !AllDigits(digits)) return std::nullopt;
        key.number = std::stoi(digits);
    }
    return key;
}

}  // namespace

std::filesystem::path ReadBackupsFolder() {
    return UserDataFolder() / "backups";
}

std::string BackupPortLabel(const std::string& port) {
    std::string label = port;
    // Under /dev the path names the device ("pts/3" is a terminal, not "3"); elsewhere the last
    // component does.
    if (label.starts_with("/dev/"))
        label = label.substr(5);
    else if (const auto slash = label.find_last_of("/\\"); slash != std::string::npos)
        label = label.substr(slash + 1);
    for (char& c : label) {
        const auto u = static_cast<unsigned char>(c);
        if (!std::isalnum(u) && c != '.' && c != '-') c = '-';
    }
    return label;
}

std::string BackupFileName(std::chrono::system_clock::time_point when, const std::string& portLabel,
                           int number) {
    const std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &t);
#else
    localtime_r(&t, &local);
#endif
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string name = std::string(kPrefix) + stamp;
    if (!portLabel.empty()) name += "-" + BackupPortLabel(portLabel);
    if (number > 1) name += "_" + std::to_string(number);
    return name + std::string(kSuffix);
}

std::vector<std::filesystem::path> ListReadBackups(const std::filesystem::path& folder) {
    std::vector<BackupKey> keys;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        if (auto key = KeyOf(it->path().filename().string())) keys.push_back(std::move(*key));
    }
    std::sort(keys.begin(), keys.end(), Earlier);
    // The order they were kept in, as the folder's list of names tells it: a name's last place
    // counts. Backups the list does not name (kept before there was one, or copied in) come
    // first, by the time in their names.
    std::map<std::string, std::size_t> keptAt;
    std::ifstream order(folder / kKeptOrder);
    std::size_t place = 0;
    for (std::string name; std::getline(order, name);) keptAt[name] = ++place;
    const auto keptPlace = [&](const BackupKey& key) {
        const auto at = keptAt.find(key.name);
        return at == keptAt.end() ? std::size_t(0) : at->second;
    };
    std::stable_sort(keys.begin(), keys.end(), [&](const BackupKey& a, const BackupKey& b) {
        return keptPlace(a) < keptPlace(b);
    });
    std::vector<std::filesystem::path> paths;
    paths.reserve(keys.size());
    for (const auto& key : keys) paths.push_back(folder / key.name);
    return paths;
}

std::string PruneReadBackups(const std::filesystem::path& folder, int keep,
                             const std::filesystem::path& newest) {
    auto backups = ListReadBackups(folder);
    // The backup just kept is the newest whatever its name says: after the clock was set back,
    // older backups can carry later times.
    if (!newest.empty()) {
        const auto at = std::find(backups.begin(), backups.end(), folder / newest.filename());
        if (at != backups.end()) {
            backups.erase(at);
            --keep;
        }
    }
    const std::size_t kept = static_cast<std::size_t>(std::max(keep, 0));
    if (backups.size() <= kept) return {};
    std::string error;
    const std::size_t pruned = backups.size() - kept;
    for (std::size_t i = 0; i < pruned; ++i) {
        std::error_code ec;
        std::filesystem::remove(backups[i], ec);
        if (ec && error.empty()) error = ShownPath(backups[i].string()) + ": " + ec.message();
    }
    std::vector<std::filesystem::path> remaining(backups.begin() + static_cast<long>(pruned),
                                                 backups.end());
    if (!newest.empty()) remaining.push_back(folder / newest.filename());
    TrimKeptOrder(folder, remaining);
    return error;
}

ReadBackupResult KeepReadBackup(const std::filesystem::path& folder, const MemoryImage& image,
                                std::chrono::system_clock::time_point when,
                                const std::string& portLabel, int keep) {
    ReadBackupResult result;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        result.error = ShownPath(folder.string()) + ": " + ec.message();
        return result;
    }
    // A name is taken by creating the file, so that another program keeping a backup in the same
    // second (a second terminal, the window) takes the next number instead of writing over this
    // one. The data then replaces the empty file whole.
    std::filesystem::path path;
    for (int number = 1;; ++number) {
        path = folder / BackupFileName(when, portLabel, number);
        std::string error;
        const NewFile made = CreateNewFile(path, error);
        if (made == NewFile::Created) break;
        if (made == NewFile::Failed) {
            result.error = ShownPath(path.string()) + ": " + error;
            return result;
        }
    }
    const FileWriteResult written = SaveDataFile(path, image);
    if (!written.ok) {
        std::filesystem::remove(path, ec);
        result.error = written.error;
        return result;
    }
    result.ok = true;
    result.path = path;
    NoteKept(folder, path.filename().string());
    // A backup that cannot be pruned is still kept; the next read tries again.
    PruneReadBackups(folder, keep, path);
    return result;
}

}  // namespace velquor
