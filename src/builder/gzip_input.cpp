// SPDX-License-Identifier: MIT
#include "builder/gzip_input.hpp"

#include <zlib.h>

#include <algorithm>

namespace helpview::builder {

Outcome<std::string> gunzip(std::string_view compressed, std::size_t limit) {
    if (compressed.size() < 2 || static_cast<unsigned char>(compressed[0]) != 0x1F ||
        static_cast<unsigned char>(compressed[1]) != 0x8B)
        return Failure{"not in gzip format"};
    z_stream stream{};
    // 16 above the largest window: a gzip header and trailer, not zlib's.
    if (inflateInit2(&stream, 15 + 16) != Z_OK) return Failure{"zlib cannot start"};
    std::string out;
    // The trailer's size of the last member, as far as deflate can pack and
    // the limit allows: a guess that spares the copies of a growing text.
    std::size_t stated = 0;
    if (compressed.size() >= 18)
        for (std::size_t i = compressed.size() - 1; i >= compressed.size() - 4; --i)
            stated = stated << 8 | static_cast<unsigned char>(compressed[i]);
    out.reserve(std::min({stated, limit, compressed.size() * 1032}));
    std::string_view rest = compressed;
    int status = Z_OK;
    constexpr std::size_t chunk = 64 * 1024;
    while (true) {
        const std::size_t input = std::min<std::size_t>(rest.size(), 1u << 30);
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(rest.data()));
        stream.avail_in = static_cast<uInt>(input);
        const std::size_t had = out.size();
        if (had >= limit) {
            status = Z_BUF_ERROR;
            break;
        }
        const std::size_t room = std::min(chunk, limit - had);
        out.resize(had + room);
        stream.next_out = reinterpret_cast<Bytef*>(out.data() + had);
        stream.avail_out = static_cast<uInt>(room);
        status = inflate(&stream, Z_NO_FLUSH);
        out.resize(had + room - stream.avail_out);
        rest.remove_prefix(input - stream.avail_in);
        if (status == Z_STREAM_END) {
            // Another member may follow, as `cat a.gz b.gz` makes.
            if (rest.empty()) break;
            inflateReset(&stream);
            continue;
        }
        if (status != Z_OK && !(status == Z_BUF_ERROR && stream.avail_out == 0)) break;
    }
    inflateEnd(&stream);
    if (status == Z_STREAM_END) return out;
    if (out.size() >= limit) return Failure{"too large: it unpacks to more than " + std::to_string(limit >> 20) + " MiB"};
    if (status == Z_BUF_ERROR) return Failure{"the gzip data is cut short"};
    return Failure{"the gzip data is corrupt"};
}

}  // namespace helpview::builder
