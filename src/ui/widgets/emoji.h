#pragma once

#include <QImage>
#include "ui/widgets/painted_item.h"
#include <QString>
#include <list>
#include <memory>
#include <utility>

namespace rlottie {
class Animation;
}

// One decoded Lottie animation, drawn by progress.
class EmojiComposition {
public:
    explicit EmojiComposition(std::unique_ptr<rlottie::Animation> animation);
    ~EmojiComposition();
    double duration() const;
    // The frame at `progress` (0 … 1), `side` × `side` device pixels, aspect kept.
    QImage frame(double progress, int side) const;

private:
    std::unique_ptr<rlottie::Animation> m_animation;
};

// The process-wide cache of decoded emoji, at most 24 names, least recently asked for evicted first.
// A name that could not be loaded stays cached as "nothing" until evicted.
class EmojiCompositions {
public:
    static constexpr int capacity = 24;
    static std::shared_ptr<const EmojiComposition> load(const QString &name);
    static bool contains(const QString &name);
    static QStringList names(); // oldest first
    static void clear();
    static int decodes(); // how many loads actually decoded an asset; for tests

    // Decodes gzip-compressed Lottie JSON; nothing on any failure.
    static std::shared_ptr<const EmojiComposition> decode(const QByteArray &tgs);
};

// A small looping animated emoji by name, driven by the shared emoji clock; a still frame at
// 60 % under reduced motion; an empty square while loading or when the asset is missing.
class KlEmoji : public PaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(qreal size READ size WRITE setSize NOTIFY sizeChanged)
    Q_PROPERTY(qreal progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(bool playing READ playing NOTIFY playingChanged)
    Q_PROPERTY(bool loaded READ loaded NOTIFY loadedChanged)

public:
    explicit KlEmoji(QQuickItem *parent = nullptr);
    ~KlEmoji() override;

    QString name() const { return m_name; }
    void setName(const QString &name);
    qreal size() const { return m_size; }
    void setSize(qreal size);
    qreal progress() const { return m_progress; }
    bool playing() const { return m_playing; }
    bool loaded() const { return m_composition != nullptr; }

    void paint(QPainter *painter) override;

signals:
    void nameChanged();
    void sizeChanged();
    void progressChanged();
    void playingChanged();
    void loadedChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData &data) override;
    void componentComplete() override;

private:
    bool shown() const;
    void _load();
    void _sync();
    void _stop();
    void _tick();
    void setProgress(double progress);

    QString m_name;
    qreal m_size = 0;
    std::shared_ptr<const EmojiComposition> m_composition;
    double m_progress = 0;
    double m_startTime = 0;
    bool m_playing = false;
    bool m_loadRequested = false;
};
