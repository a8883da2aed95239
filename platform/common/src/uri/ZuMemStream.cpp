/*
 * Implements one stream over either of two buffers: a growable byte vector, or a fixed-size window
 * onto an owned source stream. The constructor picks and installs the buffer, and the standard
 * iostream calls then reach it. Running into the end sets state flags, so a second pass needs
 * rewind first.
 */
#include "common/ZuMemStream.h"

#include <vector>

namespace ZuCommonNS {

// Bytes in memory: the put area appends, the get area reads what has been written so far.
class ZuMemStream::MemoryBuffer : public std::streambuf
{
public:
    explicit MemoryBuffer(std::size_t capacity) { m_data.reserve(capacity); }
    explicit MemoryBuffer(std::string_view bytes) : m_data(bytes.begin(), bytes.end()) { syncGet(0); }

    std::string_view bytes() const { return {m_data.data(), m_data.size()}; }
    void rewind() { syncGet(0); }

protected:
    int_type overflow(int_type c) override
    {
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return traits_type::not_eof(c);
        // Growing the vector may move its storage, so the read offset is saved and syncGet
        // rebuilds the get pointers from it. With 5 bytes held and 2 read, one more byte gives
        // offsets 0, 2 and 6.
        std::size_t readPos = gptr() ? std::size_t(gptr() - eback()) : 0;
        m_data.push_back(traits_type::to_char_type(c));
        syncGet(readPos);
        return c;
    }

    std::streamsize xsputn(const char* s, std::streamsize n) override
    {
        std::size_t readPos = gptr() ? std::size_t(gptr() - eback()) : 0;
        m_data.insert(m_data.end(), s, s + n);
        syncGet(readPos);
        return n;
    }

    int_type underflow() override
    {
        if (gptr() && gptr() < egptr())
            return traits_type::to_int_type(*gptr());
        return traits_type::eof();
    }

    pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode which) override
    {
        // Writes only append, so there is no put position to move; without the in flag, only
        // offset 0 from the end is answered, with the size.
        if (!(which & std::ios_base::in))
            return dir == std::ios_base::end && off == 0 ? pos_type(off_type(m_data.size())) : pos_type(-1);
        off_type base = dir == std::ios_base::beg   ? 0
                        : dir == std::ios_base::cur ? off_type(gptr() ? gptr() - eback() : 0)
                                                    : off_type(m_data.size());
        return seekpos(pos_type(base + off), which);
    }

    pos_type seekpos(pos_type pos, std::ios_base::openmode which) override
    {
        if (!(which & std::ios_base::in) || off_type(pos) < 0 || off_type(pos) > off_type(m_data.size()))
            return pos_type(-1);
        syncGet(std::size_t(off_type(pos)));
        return pos;
    }

private:
    void syncGet(std::size_t readPos)
    {
        char* begin = m_data.data();
        setg(begin, begin + readPos, begin + m_data.size());
    }

    std::vector<char> m_data;
};

// A buffered reader over a source stream that it owns.
class ZuMemStream::SourceBuffer : public std::streambuf
{
public:
    SourceBuffer(std::unique_ptr<std::istream> source, std::size_t size)
        : m_source(std::move(source)), m_buffer(size ? size : DefaultBufferSize)
    {
        setg(m_buffer.data(), m_buffer.data(), m_buffer.data());
    }

    bool hasError() const { return m_error; }

protected:
    int_type underflow() override
    {
        if (gptr() < egptr())
            return traits_type::to_int_type(*gptr());
        if (!m_source || m_error)
            return traits_type::eof();
        // A short last block sets failbit, so gcount tells what arrived. Bytes delivered before a
        // failure are still handed out; m_error then stops later refills.
        m_source->read(m_buffer.data(), std::streamsize(m_buffer.size()));
        std::streamsize got = m_source->gcount();
        if (m_source->bad())
            m_error = true;
        m_position += got;
        setg(m_buffer.data(), m_buffer.data(), m_buffer.data() + got);
        return got > 0 ? traits_type::to_int_type(*gptr()) : traits_type::eof();
    }

    pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode which) override
    {
        // m_position belongs to the end of the window, so unread bytes are subtracted: at 8192
        // with 4000 unread, the reader stands at 4192.
        if (dir == std::ios_base::cur)
            return seekpos(pos_type(off_type(m_position) - (egptr() - gptr()) + off), which);
        if (dir == std::ios_base::beg)
            return seekpos(pos_type(off), which);
        if (!m_source)
            return pos_type(-1);
        // Hitting the end leaves failbit on the source, and tellg would answer -1 until it is
        // cleared.
        m_source->clear();
        m_source->seekg(off, std::ios_base::end);
        return resetAt(m_source->tellg());
    }

    pos_type seekpos(pos_type pos, std::ios_base::openmode which) override
    {
        if (!(which & std::ios_base::in) || !m_source)
            return pos_type(-1);
        // Within what is buffered: no need to ask the source.
        off_type bufferStart = off_type(m_position) - (egptr() - eback());
        // With m_position at 8192 and 4096 bytes held, positions 4096 to 8192 are served here. The
        // upper bound is included because the source already stands there for the next refill.
        if (off_type(pos) >= bufferStart && off_type(pos) <= off_type(m_position)) {
            setg(eback(), eback() + (off_type(pos) - bufferStart), egptr());
            return pos;
        }
        m_source->clear();
        m_source->seekg(pos);
        return resetAt(m_source->tellg());
    }

private:
    pos_type resetAt(std::streampos pos)
    {
        // A failed seek leaves the window and m_position untouched.
        if (pos == std::streampos(-1))
            return pos_type(-1);
        m_position = std::streamoff(pos);
        setg(m_buffer.data(), m_buffer.data(), m_buffer.data());
        return pos;
    }

    std::unique_ptr<std::istream> m_source;
    std::vector<char> m_buffer;
    std::streamoff m_position = 0; // the source position at the end of the buffer
    bool m_error = false;
};

ZuMemStream::ZuMemStream(std::size_t initialCapacity)
    : std::iostream(nullptr), m_buffer(std::make_unique<MemoryBuffer>(initialCapacity))
{
    // The base was built with a null buffer because m_buffer did not exist yet, which sets badbit;
    // rdbuf installs the buffer and clears the state.
    rdbuf(m_buffer.get());
}

ZuMemStream::ZuMemStream(std::string_view bytes)
    : std::iostream(nullptr), m_buffer(std::make_unique<MemoryBuffer>(bytes))
{
    rdbuf(m_buffer.get());
}

ZuMemStream::ZuMemStream(std::unique_ptr<std::istream> source, std::size_t bufferSize)
    : std::iostream(nullptr), m_buffer(std::make_unique<SourceBuffer>(std::move(source), bufferSize))
{
    rdbuf(m_buffer.get());
}

ZuMemStream::~ZuMemStream() = default;

// underflow reports a failed source as a plain end, so this is how a caller tells a truncated read
// from a complete one.
bool ZuMemStream::hasError() const
{
    if (auto* source = dynamic_cast<const SourceBuffer*>(m_buffer.get()))
        return source->hasError();
    return bad();
}

bool ZuMemStream::readAll(std::string& bytes)
{
    bytes.clear();
    char chunk[DefaultBufferSize];
    // The last short chunk makes read fail but still has a gcount. Reading starts at the current
    // position, not at the beginning.
    while (read(chunk, sizeof chunk) || gcount() > 0) {
        bytes.append(chunk, std::size_t(gcount()));
        if (eof())
            break;
    }
    return !hasError();
}

// The view points into the vector, so a later write can invalidate it.
std::string_view ZuMemStream::getBytes() const
{
    if (auto* memory = dynamic_cast<const MemoryBuffer*>(m_buffer.get()))
        return memory->bytes();
    return {};
}

void ZuMemStream::rewind()
{
    // seekg cannot move while failbit is set, so the flags go first.
    clear();
    seekg(0);
}

} // namespace ZuCommonNS
