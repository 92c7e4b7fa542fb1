/*
 * Streams samples to disk behind a 44-byte header that depends on their count. Opening writes the
 * header with a count of zero, which holds its place; writing appends data and adds to the count;
 * closing goes back to the start and writes the header again with the final count. A failed write
 * is remembered until the next successful open.
 */
#include "platform/audio/wav_file.h"

#include <array>
#include <bit>

namespace bd {
namespace {

void put32(std::ofstream& out, std::uint32_t v) {
    const std::array<char, 4> b{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                                static_cast<char>(v >> 24)};
    out.write(b.data(), 4);
}

void put16(std::ofstream& out, std::uint16_t v) {
    const std::array<char, 2> b{static_cast<char>(v), static_cast<char>(v >> 8)};
    out.write(b.data(), 2);
}

}  // namespace

std::string WavFile::open(const std::string& path, int sampleRate) {
    out_.open(path, std::ios::binary | std::ios::trunc);
    if (!out_) return "cannot write the file";
    sampleRate_ = sampleRate;
    samples_ = 0;
    failed_ = false;
    writeHeader();
    return {};
}

void WavFile::writeHeader() {
    const std::uint32_t dataBytes = samples_ * 2;
    out_.write("RIFF", 4);
    // Counts what follows these first 8 bytes: 36 more of header plus the data, so 100 samples
    // give 236.
    put32(out_, 36 + dataBytes);
    out_.write("WAVEfmt ", 8);
    put32(out_, 16);
    put16(out_, 1);  // PCM
    put16(out_, 1);  // mono
    put32(out_, static_cast<std::uint32_t>(sampleRate_));
    // Bytes per second: 44100 Hz of 2-byte mono samples gives 88200.
    put32(out_, static_cast<std::uint32_t>(sampleRate_) * 2);
    put16(out_, 2);
    put16(out_, 16);
    out_.write("data", 4);
    put32(out_, dataBytes);
}

void WavFile::write(const std::int16_t* samples, std::size_t count) {
    if (!out_.is_open()) return;
    // Little-endian on every machine, a frame's samples in one write: on a little-endian one
    // they are already laid out so.
    if constexpr (std::endian::native == std::endian::little) {
        out_.write(reinterpret_cast<const char*>(samples), static_cast<std::streamsize>(count * 2));
    } else {
        bytes_.resize(count * 2);
        for (std::size_t i = 0; i < count; ++i) {
            const auto v = static_cast<std::uint16_t>(samples[i]);
            bytes_[2 * i] = static_cast<char>(v);
            bytes_[2 * i + 1] = static_cast<char>(v >> 8);
        }
        out_.write(bytes_.data(), static_cast<std::streamsize>(bytes_.size()));
    }
    samples_ += static_cast<std::uint32_t>(count);
    if (!out_) failed_ = true;
}

bool WavFile::close() {
    // A repeated close, such as the destructor's, leaves the file alone and gives the earlier
    // result.
    if (!out_.is_open()) return !failed_;
    out_.seekp(0);
    writeHeader();
    out_.close();
    // Closing flushes what is still buffered, so a full disk may show only here.
    if (out_.fail()) failed_ = true;
    return !failed_;
}

}  // namespace bd
