#include "document/image_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "document/doc_header.h"
#include "document/image_slot.h"

namespace {

const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

bool ReadAll(int fd, size_t size, std::vector<uint8_t>* bytes, std::string* error) {
  bytes->resize(size);
  size_t done = 0;
  while (done < size) {
    const ssize_t n = read(fd, bytes->data() + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      *error = std::string("cannot be read: ") + std::strerror(errno);
      return false;
    }
    if (n == 0) break;  // the file shrank while it was read
    done += static_cast<size_t>(n);
  }
  bytes->resize(done);
  return true;
}

}  // namespace

bool LooksLikeText(std::span<const uint8_t> bytes) {
  if (bytes.empty()) return false;
  return std::none_of(bytes.begin(), bytes.end(), [](uint8_t b) {
    return (b < 0x20 && b != '\t' && b != '\n' && b != '\r' && b != '\f') || b == 0x7F;
  });
}

bool ReadDocumentFile(const std::string& path, DocumentFile* file, std::string* error) {
  // O_NONBLOCK: opening a FIFO without a writer, or a device, must not wait.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    *error = std::string("cannot be read: ") + std::strerror(errno);
    return false;
  }
  struct stat st;
  bool ok = fstat(fd, &st) == 0;
  if (!ok) {
    *error = std::string("cannot be read: ") + std::strerror(errno);
  } else if (!S_ISREG(st.st_mode)) {
    *error = std::string("is ") + KindOf(st.st_mode) + ", not a document image or program file";
    ok = false;
  } else if (static_cast<uintmax_t>(st.st_size) > kMaxDocumentFile) {
    *error = "is " + std::to_string(st.st_size) +
             " bytes, larger than any document image or viewer program";
    ok = false;
  } else {
    ok = ReadAll(fd, static_cast<size_t>(st.st_size), &file->bytes, error);
  }
  close(fd);
  if (!ok) return false;

  const std::span<const uint8_t> bytes(file->bytes);
  file->program = false;
  file->image = bytes;
  if (bytes.size() == ImageSize(1) || bytes.size() == ImageSize(2)) return true;
  const std::array<uint8_t, kSlotMarkerSize> marker = SlotMarker();
  if (std::search(bytes.begin(), bytes.end(), marker.begin(), marker.end()) != bytes.end()) {
    size_t offset = 0;
    if (!FindSlot(bytes, &offset, error)) return false;
    std::string slot_error;
    std::span<const uint8_t> image;
    switch (
        ReadSlot(*reinterpret_cast<const ImageSlot*>(bytes.data() + offset), &image, &slot_error)) {
      case SlotState::kEmpty:
        *error = "is a viewer program without a document image in it";
        return false;
      case SlotState::kDamaged:
        *error = "is a viewer program, but " + slot_error;
        return false;
      case SlotState::kFilled:
        file->program = true;
        file->image = image;
        return true;
    }
  }
  if (LooksLikeText(bytes)) {
    *error =
        "is text, not a document image: a manuscript source is built first, with "
        "'docbuild SOURCE -o IMAGE' or 'docbuild SOURCE --program -o PROGRAM'";
    return false;
  }
  return true;
}
