#pragma once
// A 16-bit mono PCM WAV file written as it goes; the sizes in its header are filled in on close.
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace bd {

class WavFile {
public:
    WavFile() = default;
    ~WavFile() { close(); }
    WavFile(const WavFile&) = delete;
    WavFile& operator=(const WavFile&) = delete;

    // Returns an error, or "" when the file is open for writing.
    std::string open(const std::string& path, int sampleRate);
    void write(const std::int16_t* samples, std::size_t count);
    // Returns false when something could not be written.
    bool close();
    bool isOpen() const { return out_.is_open(); }

private:
    void writeHeader();

    std::ofstream out_;
    int sampleRate_ = 0;
    std::uint32_t samples_ = 0;
    bool failed_ = false;
    std::vector<char> bytes_;  // a big-endian machine's samples, reordered
};

}  // namespace bd
