#include "platform/render/png_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

// Private to this file, so it can never clash with a copy of the library linked elsewhere.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

namespace bd {

std::string writePngFile(const std::filesystem::path& file, int width, int height, const unsigned char* rgba,
                         int stride) {
    // Encoded in memory, then written here: the library's own file writer takes a short write or
    // a failed close for success.
    std::string png;
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
    };
    if (!stbi_write_png_to_func(append, &png, width, height, 4, rgba, stride))
        return file.string() + ": cannot encode the picture";
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) return file.string() + ": cannot write the picture: " + std::strerror(errno);
    const bool written = std::fwrite(png.data(), 1, png.size(), out) == png.size() && std::fflush(out) == 0;
    const int writeError = errno;
    const bool closed = std::fclose(out) == 0;
    if (!written || !closed)
        return file.string() + ": writing the picture failed: " + std::strerror(written ? errno : writeError);
    return {};
}

}  // namespace bd
