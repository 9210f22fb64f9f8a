/*
 * Loads a file and finds the document image in it, by size first, then by slot marker, and refuses
 * what reads as plain text. The resulting image is a view into the file's bytes, so those must
 * stay unchanged while it is used.
 */
#include "document/image_file.h"

#include <algorithm>

#include "document/doc_header.h"
#include "document/file_read.h"
#include "document/image_slot.h"

bool LooksLikeText(std::span<const uint8_t> bytes) {
  // An empty file is not called text, so ReadDocumentFile passes it on and CheckImage reports its
  // size.
  if (bytes.empty()) return false;
  return std::none_of(bytes.begin(), bytes.end(), [](uint8_t b) {
    return (b < 0x20 && b != '\t' && b != '\n' && b != '\r' && b != '\f') || b == 0x7F;
  });
}

bool ReadDocumentFile(const std::string& path, DocumentFile* file, std::string* error) {
  if (!ReadRegularFile(path, kMaxDocumentFile, &file->bytes, error)) return false;

  const std::span<const uint8_t> bytes(file->bytes);
  file->program = false;
  file->image = bytes;
  // The size alone settles it: a file of a valid image size is searched neither for a marker nor
  // for text.
  if (BlocksOfImageSize(bytes.size()) != 0) return true;
  const std::array<uint8_t, kSlotMarkerSize> marker = SlotMarker();
  // Looked for first because FindSlot treats a missing marker as an error, while here it just
  // means another kind of file.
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
