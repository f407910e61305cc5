#pragma once
// Collects a response body as it arrives: decodes gzip when the answer is gzip-encoded,
// keeps only the first `limit` decoded bytes in memory and counts whether more came.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace zelvanor::http_detail {

class BodySink {
 public:
  BodySink(std::size_t limit, bool gzip);
  ~BodySink();
  BodySink(const BodySink&) = delete;
  BodySink& operator=(const BodySink&) = delete;

  // False when the bytes cannot be decoded.
  bool write(std::string_view bytes);
  // False when the encoded stream ended early.
  bool finish();

  const std::string& kept() const { return kept_; }
  bool truncated() const { return total_ > kept_.size(); }

 private:
  void keep(std::string_view decoded);
  struct Inflater;

  std::size_t limit_;
  std::size_t total_ = 0;
  std::string kept_;
  std::unique_ptr<Inflater> inflater_;
};

}  // namespace zelvanor::http_detail
