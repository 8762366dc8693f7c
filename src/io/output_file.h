#pragma once

#include <string>
#include <string_view>

// Makes path hold exactly bytes, whole or not at all: they are written to a
// new temporary file in path's folder (created exclusively, so nothing is
// written through a link left there), flushed to disk and renamed over path.
// A file already at path keeps its permissions; a link there is replaced,
// not written through. A device or a FIFO at path (/dev/null, /dev/stdout)
// is written to as it is. On failure path is as it was, the temporary file
// is gone, and the result is false with errno set.
bool replaceFile(const std::string& path, std::string_view bytes);
