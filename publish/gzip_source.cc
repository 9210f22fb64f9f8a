/*
 * Unpacks gzip data in memory with zlib, member after member, through a fixed buffer appended to
 * the text on each round. The size is checked after each append, so the text passes the limit by
 * at most one buffer before the loop stops. The caller passes an empty *error, because success is
 * judged by its still being empty.
 */
#include "publish/gzip_source.h"

#include <zlib.h>

bool Gunzip(std::string_view packed, std::string* text, std::string* error) {
  text->clear();
  z_stream z{};
  if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK) {  // 16: a gzip header and trailer
    *error = "cannot unpack it: zlib did not start";
    return false;
  }
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
  z.avail_in = static_cast<uInt>(packed.size());
  char buffer[1 << 16];
  for (;;) {
    // The buffer is offered whole on each round, so Z_BUF_ERROR means that the input ran out, not
    // the room for output.
    z.next_out = reinterpret_cast<Bytef*>(buffer);
    z.avail_out = sizeof buffer;
    const int status = inflate(&z, Z_NO_FLUSH);
    text->append(buffer, sizeof buffer - z.avail_out);
    if (text->size() > kMaxUnpackedSource) {
      *error = "it unpacks to more than " + std::to_string(kMaxUnpackedSource >> 20) + " MB";
      break;
    }
    if (status == Z_STREAM_END) {
      // Another member may follow, as `cat a.gz b.gz` makes; anything else ends the file.
      const std::string_view rest(reinterpret_cast<const char*>(z.next_in), z.avail_in);
      if (!IsGzip(rest)) break;
      // The reset leaves next_in and avail_in alone, so reading goes on at the next member.
      inflateReset(&z);
    } else if (status == Z_BUF_ERROR) {
      *error = "the compressed data is cut short";
      break;
    } else if (status != Z_OK) {
      *error = std::string("the compressed data is damaged (") +
               (z.msg != nullptr ? z.msg : "zlib error") + ")";
      break;
    }
  }
  inflateEnd(&z);
  const bool ok = text->size() <= kMaxUnpackedSource && error->empty();
  if (!ok) text->clear();
  return ok;
}
