// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/data_file_io.h"

#include "files/data_file.h"
#include "image/catalogue.h"
#include "image/shown_text.h"
#include "image/texts.h"

namespace velquor {

namespace {
// Connects data files on disk with images in memory. Loading reads the file under a size limit,
// parses the bytes and turns each way of failing into a status with a one-line message; saving
// builds the bytes and hands them to the atomic writer.
std::string Refusal(const std::filesystem::path& path, const char* why) {
    return ShownPath(path.string()) + ": " +
           std::string(Text(Word::IncorrectFileType, Language::English)) + " (" + why + ")";
}
}  // namespace

LoadedDataFile LoadDataFile(const std::filesystem::path& path, Language language) {
    using Status = LoadedDataFile::Status;
    LoadedDataFile loaded;
    const FileReadResult file = ReadWholeFile(path, MaxDataFileSize, language);
    switch (file.status) {
        case FileReadResult::Status::Failed:
            loaded.status = Status::Unreadable;
            loaded.error = file.error;
            return loaded;
        // Caught before parsing, because the decoder refuses an empty buffer and the file would
        // then be reported as malformed.
        case FileReadResult::Status::Empty:
            loaded.status = Status::Empty;
            loaded.error = ShownPath(path.string()) + ": the file is empty";
            return loaded;
        case FileReadResult::Status::TooLarge:
            loaded.status = Status::TooLarge;
            loaded.error = Refusal(path, "larger than any data file");
            return loaded;
        case FileReadResult::Status::Ok:
            break;
    }
    // Only a file read whole gets this far; the other read results have returned above.
    ParsedDataFile parsed = ParseDataFile(file.bytes);
    switch (parsed.error) {
        case OpenError::None:
            loaded.status = Status::Ok;
            // The image is taken over only here, so after any refusal loaded.image keeps its
            // initial state.
            loaded.image = parsed.image;
            break;
        case OpenError::Malformed:
            loaded.status = Status::Malformed;
            loaded.error = Refusal(path, "it does not expand");
            break;
        case OpenError::WrongLength:
            loaded.status = Status::WrongLength;
            loaded.error = Refusal(path, "it does not expand to 8208 bytes");
            break;
        case OpenError::WrongMagic:
            loaded.status = Status::WrongMagic;
            loaded.error = Refusal(path, "it does not begin with SLQFEO");
            break;
    }
    return loaded;
}

FileWriteResult SaveDataFile(const std::filesystem::path& path, const MemoryImage& image) {
    // The whole file is built in memory before the writer is called, so encoding is finished
    // before anything is written to disk.
    return WriteFileAtomically(path, BuildDataFile(image));
}

}  // namespace velquor
