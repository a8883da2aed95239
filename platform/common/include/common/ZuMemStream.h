// A byte stream in memory, or a buffered reader over another stream that it owns.
//
// Made empty, it is written first and read afterwards: reading sees everything written so far, and the two positions
// are independent. Made over a source stream, it reads the source through a buffer of the given size, can seek when
// the source can, and reports a failed source read as an error rather than as an early end.
#pragma once

#include <cstddef>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>

namespace ZuCommonNS {

class ZuMemStream : public std::iostream
{
public:
    static constexpr std::size_t DefaultBufferSize = 8192;

    explicit ZuMemStream(std::size_t initialCapacity = DefaultBufferSize);
    explicit ZuMemStream(std::string_view bytes);
    ZuMemStream(std::unique_ptr<std::istream> source, std::size_t bufferSize = DefaultBufferSize);
    ~ZuMemStream() override;

    ZuMemStream(const ZuMemStream&) = delete;
    ZuMemStream& operator=(const ZuMemStream&) = delete;

    // True over a source stream that failed, or after a read past the size limit.
    bool hasError() const;
    // Reads from the current position to the end into `bytes`; false on a read error.
    bool readAll(std::string& bytes);
    // The written bytes of a stream in memory (empty over a source).
    std::string_view getBytes() const;
    // Back to the start for reading.
    void rewind();

private:
    class MemoryBuffer;
    class SourceBuffer;
    std::unique_ptr<std::streambuf> m_buffer;
};

} // namespace ZuCommonNS
