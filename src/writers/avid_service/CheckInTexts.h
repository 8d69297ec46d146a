#pragma once
// The texts a check-in makes of its inputs: the attachment's id, and reply or fault texts fit to
// keep in a file.

#include <string>

// "cid:" and the file name of `path` (the text after its last "/" or "\", extension kept), with
// every byte other than letters, digits and "-._~" percent-encoded: the id also becomes the
// attachment's Content-ID header, where blanks, non-ASCII bytes or a line break would break
// or inject MIME headers.
std::string attachmentId(const std::string& path);

// `text` up to its first zero byte, with every occurrence of `secret` (when not empty) replaced
// by asterisks.
std::string keepableText(const std::string& text, const std::string& secret);
