/*
 * Feeds body bytes, inflated first when gzip was asked for, into a buffer that stops growing at
 * the limit while the count goes on. write() takes the stream in pieces of any split, because
 * zlib's state and the member flag last between calls. finish() then tells whether the last gzip
 * member was complete.
 */
#include "http/body_sink.h"

#include <zlib.h>

namespace zelvanor::http_detail {

struct BodySink::Inflater {
  z_stream stream{};
  bool ok = false;
  bool in_member = false;  // inside a gzip member that has not ended yet

  // Adding 16 to the window bits makes zlib expect a gzip wrapper.
  Inflater() { ok = inflateInit2(&stream, 16 + MAX_WBITS) == Z_OK; }
  ~Inflater() {
    if (ok) inflateEnd(&stream);
  }
};

BodySink::BodySink(std::size_t limit, bool gzip) : limit_(limit) {
  if (gzip) inflater_ = std::make_unique<Inflater>();
}

BodySink::~BodySink() = default;

void BodySink::keep(std::string_view decoded) {
  // With a limit of 10 and 8 bytes kept, a chunk of 5 adds 2; total_ becomes 13, so truncated() is
  // true.
  if (kept_.size() < limit_) kept_.append(decoded.substr(0, limit_ - kept_.size()));
  total_ += decoded.size();
}

bool BodySink::write(std::string_view bytes) {
  if (!inflater_) {
    keep(bytes);
    return true;
  }
  Inflater& z = *inflater_;
  if (!z.ok) return false;
  z.stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  z.stream.avail_in = static_cast<uInt>(bytes.size());
  char out[16384];
  for (;;) {
    if (!z.in_member) {
      // A new member starts: the first, or one concatenated after an ended one.
      if (z.stream.avail_in == 0) break;
      if (inflateReset(&z.stream) != Z_OK) return false;
      z.in_member = true;
    }
    z.stream.next_out = reinterpret_cast<Bytef*>(out);
    z.stream.avail_out = sizeof out;
    const int rc = inflate(&z.stream, Z_NO_FLUSH);
    keep(std::string_view(out, sizeof out - z.stream.avail_out));
    if (rc == Z_STREAM_END) {
      z.in_member = false;
      continue;
    }
    if (rc == Z_BUF_ERROR) break;  // needs more input
    if (rc != Z_OK) return false;
    // A full `out` may mean zlib holds more output, so only spare room ends the loop.
    if (z.stream.avail_in == 0 && z.stream.avail_out != 0) break;
  }
  return true;
}

bool BodySink::finish() { return !inflater_ || (inflater_->ok && !inflater_->in_member); }

}  // namespace zelvanor::http_detail
