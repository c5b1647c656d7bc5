// The byte sources a write takes: a view of bytes the caller keeps, and bytes it hands over.
#include "FileIO.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>

namespace platform {

qsizetype ByteViewSource::read(char* into, qsizetype room)
{
    const qsizetype count = std::min(room, m_bytes.size() - m_at);
    std::memcpy(into, m_bytes.data() + m_at, size_t(count));
    m_at += count;
    return count;
}

std::unique_ptr<ByteSource> ownedBytes(QByteArray bytes)
{
    class Owned final : public ByteSource
    {
    public:
        explicit Owned(QByteArray bytes) : m_bytes(std::move(bytes)), m_view(m_bytes) {}
        qsizetype read(char* into, qsizetype room) override { return m_view.read(into, room); }
        void rewind() override { m_view.rewind(); }
        std::optional<QByteArrayView> whole() const override { return m_bytes; }

    private:
        QByteArray m_bytes;
        ByteViewSource m_view;
    };
    return std::make_unique<Owned>(std::move(bytes));
}

} // namespace platform
