/*
 * Loads gzip-compressed Lottie emoji assets through a small process-wide cache and plays them in a
 * QML item. EmojiCompositions::load looks a name up in a list ordered by last use, and on a miss
 * reads the asset, inflates it with gunzip and parses it with rlottie. KlEmoji asks for its
 * composition one event-loop turn after it is shown, then listens to the shared emoji clock, whose
 * time becomes a looping progress that paint renders as a centred square frame. Under calm motion
 * it leaves the clock and shows a still frame; hiding the item or changing its name stops
 * playback.
 */
#include "ui/widgets/emoji.h"

#include "platform/motion.h"
#include "ui/widgets/frame_clock.h"

#include <QFile>
#include <QPainter>
#include <QQuickWindow>
#include <cmath>
#include <rlottie.h>
#include <zlib.h>

namespace {
// The list order is the eviction order: each hit moves to the back and eviction takes the front.
// decodes counts every cache miss.
struct Cache {
    std::list<std::pair<QString, std::shared_ptr<const EmojiComposition>>> entries; // oldest first
    int decodes = 0;
};

Cache &cache()
{
    static Cache c;
    return c;
}

std::optional<QByteArray> gunzip(const QByteArray &compressed)
{
    z_stream stream{};
    // Adding 16 to MAX_WBITS makes zlib expect a gzip header and trailer; a failed setup yields
    // nothing.
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK)
        return std::nullopt;
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(compressed.constData()));
    stream.avail_in = uInt(compressed.size());
    QByteArray out;
    char chunk[16384];
    int status = Z_OK;
    // Each pass inflates up to 16 KiB and appends what it produced. Z_OK means more may follow;
    // Z_STREAM_END or any error, such as Z_BUF_ERROR on truncated input, leaves the loop.
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef *>(chunk);
        stream.avail_out = sizeof chunk;
        status = inflate(&stream, Z_NO_FLUSH);
        out.append(chunk, qsizetype(sizeof chunk - stream.avail_out));
    }
    inflateEnd(&stream);
    // Only a complete gzip stream counts; a partial one returns nothing even if some bytes were
    // inflated.
    if (status != Z_STREAM_END)
        return std::nullopt;
    return out;
}
} // namespace

EmojiComposition::EmojiComposition(std::unique_ptr<rlottie::Animation> animation) : m_animation(std::move(animation)) {}

EmojiComposition::~EmojiComposition() = default;

double EmojiComposition::duration() const { return m_animation->duration(); }

QImage EmojiComposition::frame(double progress, int side) const
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    rlottie::Surface surface(reinterpret_cast<uint32_t *>(image.bits()), size_t(side), size_t(side),
                             size_t(image.bytesPerLine()));
    // frameAtPos maps progress onto the animation's frame range; the last argument keeps the
    // aspect ratio inside the square.
    m_animation->renderSync(m_animation->frameAtPos(progress), surface, true);
    return image;
}

std::shared_ptr<const EmojiComposition> EmojiCompositions::decode(const QByteArray &tgs)
{
    const std::optional<QByteArray> json = gunzip(tgs);
    if (!json)
        return nullptr;
    // Cached by rlottie under its key: the cache here owns the lifetime.
    auto animation = rlottie::Animation::loadFromData(json->toStdString(), std::string(), std::string(), false);
    if (!animation)
        return nullptr;
    return std::make_shared<EmojiComposition>(std::move(animation));
}

std::shared_ptr<const EmojiComposition> EmojiCompositions::load(const QString &name)
{
    auto &entries = cache().entries;
    auto found = std::find_if(entries.begin(), entries.end(), [&](const auto &e) { return e.first == name; });
    std::shared_ptr<const EmojiComposition> result;
    // A hit, even a cached null from a failed load, is taken out here and re-appended below as the
    // most recent.
    if (found != entries.end()) {
        result = found->second;
        entries.erase(found);
    } else {
        // Keeps the list at most capacity long: with capacity 24, a 25th distinct name drops the
        // least recently asked for one.
        if (int(entries.size()) >= capacity)
            entries.pop_front();
        QFile asset(QStringLiteral(":/assets/emoji/") + name + QStringLiteral(".tgs"));
        ++cache().decodes;
        if (asset.open(QIODevice::ReadOnly))
            result = decode(asset.readAll());
    }
    // A null result is stored too, so a missing or broken asset is not read again until evicted or
    // cleared.
    entries.emplace_back(name, result);
    return result;
}

bool EmojiCompositions::contains(const QString &name)
{
    const auto &entries = cache().entries;
    return std::any_of(entries.begin(), entries.end(), [&](const auto &e) { return e.first == name; });
}

QStringList EmojiCompositions::names()
{
    QStringList list;
    for (const auto &entry : cache().entries)
        list.append(entry.first);
    return list;
}

void EmojiCompositions::clear() { cache() = Cache{}; }

int EmojiCompositions::decodes() { return cache().decodes; }

KlEmoji::KlEmoji(QQuickItem *parent) : PaintedItem(parent)
{
    setAntialiasing(true);
    connect(&Motion::instance(), &Motion::calmChanged, this, &KlEmoji::_sync);
}

// The clock's callback captures this, so the entry must go before the item does.
KlEmoji::~KlEmoji() { emojiClock().removeListener(this); }

void KlEmoji::setName(const QString &name)
{
    if (name == m_name)
        return;
    m_name = name;
    emit nameChanged();
    // Stops before dropping the composition; clearing m_loadRequested lets _load queue the new
    // name.
    _stop();
    const bool had = m_composition != nullptr;
    m_composition.reset();
    if (had)
        emit loadedChanged();
    update();
    m_loadRequested = false;
    _load();
}

void KlEmoji::setSize(qreal size)
{
    if (qFuzzyCompare(size, m_size))
        return;
    m_size = size;
    setImplicitSize(size, size);
    emit sizeChanged();
    update();
}

// Loading and playing wait until QML has built the item and it is in a window and visible.
bool KlEmoji::shown() const { return isComponentComplete() && window() && isVisible(); }

void KlEmoji::componentComplete()
{
    PaintedItem::componentComplete();
    _load();
}

void KlEmoji::itemChange(ItemChange change, const ItemChangeData &data)
{
    PaintedItem::itemChange(change, data);
    if (change == ItemSceneChange || change == ItemVisibleHasChanged) {
        if (shown()) {
            _load();
            _sync();
        } else {
            _stop();
        }
    }
}

void KlEmoji::_load()
{
    // m_loadRequested allows one queued load per name; an empty name or a hidden item loads
    // nothing.
    if (m_loadRequested || m_name.isEmpty() || !shown())
        return;
    m_loadRequested = true;
    // Decoding is small and quick; deferring it keeps the first frame of a screen cheap.
    QMetaObject::invokeMethod(this, [this, name = m_name] {
        if (name != m_name || !shown())
            return;
        m_composition = EmojiCompositions::load(name);
        if (m_composition)
            emit loadedChanged();
        update();
        _sync();
    }, Qt::QueuedConnection);
}

void KlEmoji::_sync()
{
    if (!m_composition)
        return;
    // Calm motion shows the still frame at progress 0.6 instead of animating.
    if (Motion::instance().calm()) {
        _stop();
        setProgress(0.6);
        return;
    }
    // The current clock value becomes time zero, so each start begins at the first frame; an item
    // already playing keeps its start.
    if (!m_playing && shown()) {
        m_startTime = emojiClock().value();
        m_playing = true;
        emit playingChanged();
        setProgress(0);
        emojiClock().addListener(this, [this] { _tick(); });
    }
}

void KlEmoji::_stop()
{
    if (!m_playing)
        return;
    emojiClock().removeListener(this);
    m_playing = false;
    emit playingChanged();
}

void KlEmoji::_tick()
{
    if (!m_composition)
        return;
    const double duration = m_composition->duration();
    if (duration <= 0)
        return;
    // Elapsed clock time over the duration, wrapped into [0, 1): a 3 s animation 7.5 s after start
    // gives 2.5, so 0.5.
    setProgress(std::fmod((emojiClock().value() - m_startTime) / duration, 1.0));
}

void KlEmoji::setProgress(double progress)
{
    if (progress == m_progress)
        return;
    m_progress = progress;
    emit progressChanged();
    update();
}

void KlEmoji::paint(QPainter *painter)
{
    if (!m_composition)
        return;
    // A square of the smaller side at device pixels, rounded up and at least 1: side 20 at ratio
    // 1.5 renders 30 pixels.
    const qreal side = qMin(width(), height());
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const int pixels = qMax(1, int(std::ceil(side * ratio)));
    const QImage image = m_composition->frame(m_progress, pixels);
    const QRectF target((width() - side) / 2, (height() - side) / 2, side, side);
    painter->drawImage(target, image);
}
