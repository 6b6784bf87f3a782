/*
 * Picks, among the places offered for a notice, the first that covers nothing the user can see, or
 * else the one that covers least. A survey walks the window's items once, in drawing order, and
 * numbers them; it keeps texts and controls as marks, and nearly opaque rectangles as faces. A
 * place is then scored by the marks it overlaps that no later face hides. Each public call makes
 * its own survey, so nothing is remembered between calls and the answer holds for the window as it
 * stands.
 */
#include "FreePlace.h"

#include "ItemTree.h"

#include <QColor>
#include <QQuickItem>
#include <QQuickWindow>
#include <QVariantMap>
#include <QVector>

#include <algorithm>

namespace {

using itemTree::sceneRect;

// A face at least this opaque hides what lies wholly under it.
constexpr qreal kHidingOpacity = 0.9;
// Overlaps thinner than this are rounding, not covering.
constexpr qreal kOverlap = 0.01;

bool showsText(const QQuickItem *item)
{
    return itemTree::traitsOf(item).isText && !item->property("text").toString().isEmpty();
}

// The box a text's letters fill, in its own coordinates: its lines as wide
// and high as they are, placed as the text aligns them inside its padding.
QRectF letterBox(const QQuickItem *text)
{
    const qreal left = text->property("leftPadding").toReal();
    const qreal top = text->property("topPadding").toReal();
    const qreal room = text->width() - left - text->property("rightPadding").toReal();
    const qreal height = text->height() - top - text->property("bottomPadding").toReal();
    const qreal contentWidth = text->property("contentWidth").toReal();
    const qreal contentHeight = text->property("contentHeight").toReal();
    // For a width of 200, paddings of 10 and letters 60 wide, room is 180: aligned right they
    // start at 10 + 180 - 60 = 130, centred at 10 + 120 / 2 = 70, otherwise at 10. The effective
    // alignment is read because a mirrored layout swaps left and right.
    qreal x = left;
    switch (text->property("effectiveHorizontalAlignment").toInt()) {
    case Qt::AlignRight: x += room - contentWidth; break;
    case Qt::AlignHCenter: x += (room - contentWidth) / 2; break;
    default: break;
    }
    qreal y = top;
    switch (text->property("verticalAlignment").toInt()) {
    case Qt::AlignBottom: y += height - contentHeight; break;
    case Qt::AlignVCenter: y += (height - contentHeight) / 2; break;
    default: break;
    }
    return QRectF(x, y, contentWidth, contentHeight);
}

// Whether a shown text lies inside `item`.
bool holdsText(const QQuickItem *item)
{
    const QList<QQuickItem *> children = item->childItems();
    return std::any_of(children.cbegin(), children.cend(), [](const QQuickItem *child) {
        return child->isVisible() && child->opacity() > 0 && (showsText(child) || holdsText(child));
    });
}

// A button counts with its whole area. Another Tab stop counts so only when no text shows inside
// it; otherwise its texts are marked one by one and the blank space between them stays free.
bool isControl(const QQuickItem *item)
{
    return itemTree::traitsOf(item).isAbstractButton || (item->activeFocusOnTab() && !holdsText(item));
}

// What the window shows, read off its items in the order they are drawn.
class Survey {
public:
    Survey(QQuickItem *root, const QRectF &windowRect, const QQuickItem *aside) : m_aside(aside)
    {
        if (root)
            visit(root, windowRect, 1.0);
    }

    // How many marks `rect` covers that no face hides, those inside
    // `yields` aside.
    int covered(const QRectF &rect, const QQuickItem *yields) const
    {
        // Marks are counted singly, so a button and the label inside it make two when both are
        // overlapped.
        int count = 0;
        for (const Mark &mark : m_marks) {
            const QRectF overlap = mark.rect & rect;
            if (overlap.width() <= kOverlap || overlap.height() <= kOverlap)
                continue;
            if (yields && itemTree::isWithin(mark.item, yields))
                continue;
            if (!isHidden(mark))
                ++count;
        }
        return count;
    }

    QQuickItem *topBar() const { return m_topBar; }

private:
    // The items are plain pointers, not owned: a survey must not outlive the call that made it.
    struct Mark {
        const QQuickItem *item;
        QRectF rect;
        int order;
    };

    // One face must hide the whole mark by itself; two that each cover half do not add up. A face
    // inside the marked item, such as a button's own background, is drawn after it but is part of
    // it, so it hides nothing of it.
    bool isHidden(const Mark &mark) const
    {
        return std::any_of(m_faces.cbegin(), m_faces.cend(), [&](const Mark &face) {
            return face.order > mark.order && face.rect.contains(mark.rect) && !itemTree::isWithin(face.item, mark.item);
        });
    }

    // The children below their parent (negative z) first, then the item,
    // then the children above it, each set by z and then as declared.
    void visit(QQuickItem *item, const QRectF &clip, qreal parentOpacity)
    {
        // The notice is left out with all it contains, or it would count as covered by its own
        // place.
        if (!item->isVisible() || item->opacity() <= 0 || item == m_aside)
            return;
        const qreal opacity = parentOpacity * item->opacity();
        const bool bounding = item->clip() || itemTree::isFlickable(item);
        // A flickable bounds its children even without clip set, so rows scrolled out of it leave
        // no marks.
        const QRectF childClip = bounding ? clip & sceneRect(item) : clip;
        const QList<QQuickItem *> children = childClip.isEmpty() ? QList<QQuickItem *>() : itemTree::drawnOrder(item);
        auto firstAbove = std::find_if(children.cbegin(), children.cend(), [](const QQuickItem *c) { return c->z() >= 0; });
        for (auto it = children.cbegin(); it != firstAbove; ++it)
            visit(*it, childClip, opacity);
        // The item is noted between the two groups because the running number stands for drawing
        // order, which isHidden() compares.
        note(item, clip, opacity);
        for (auto it = firstAbove; it != children.cend(); ++it)
            visit(*it, childClip, opacity);
    }

    void note(QQuickItem *item, const QRectF &clip, qreal opacity)
    {
        const int order = m_order++;
        const itemTree::TypeTraits &traits = itemTree::traitsOf(item);
        if (showsText(item)) {
            add(m_marks, item, item->mapRectToScene(letterBox(item)) & clip, order);
        } else if (isControl(item)) {
            add(m_marks, item, sceneRect(item) & clip, order);
        } else if (traits.isRectangle) {
            const QColor color = item->property("color").value<QColor>();
            // Opacity multiplies down the tree: an opaque colour in a parent at 0.95 still hides,
            // but a colour of alpha 0.95 in a parent at 0.9 gives 0.855 and does not.
            if (color.alphaF() * opacity >= kHidingOpacity)
                add(m_faces, item, sceneRect(item) & clip, order);
        }
        // A later header replaces an earlier one, so the one whose holder is drawn last wins;
        // disabled holders are passed by.
        if (traits.holdsKeyboard.isValid() && item->isEnabled()) {
            auto *header = item->property("header").value<QQuickItem *>();
            if (header && header->isVisible())
                m_topBar = header;
        }
    }

    static void add(QVector<Mark> &to, const QQuickItem *item, const QRectF &rect, int order)
    {
        if (!rect.isEmpty())
            to.append({item, rect, order});
    }

    const QQuickItem *m_aside;
    QVector<Mark> m_marks;
    QVector<Mark> m_faces;
    QQuickItem *m_topBar = nullptr;
    int m_order = 0;
};

Survey surveyAround(QQuickItem *notice)
{
    // Without a window the survey is empty: every count is 0 and there is no top bar.
    QQuickWindow *window = notice ? notice->window() : nullptr;
    return window ? Survey(window->contentItem(), QRectF(0, 0, window->width(), window->height()), notice)
                  : Survey(nullptr, QRectF(), notice);
}

} // namespace

int FreePlace::coveredCount(QQuickItem *notice, const QRectF &rect, const QQuickItem *yields)
{
    return surveyAround(notice).covered(rect, yields);
}

int FreePlace::firstFree(QQuickItem *notice, const QVariantList &places) const
{
    if (places.isEmpty() || !notice || !notice->window())
        return -1;
    // One survey serves all the places, as only the rectangles differ.
    const Survey survey = surveyAround(notice);
    int best = -1;
    int fewest = 0;
    for (int i = 0; i < places.size(); ++i) {
        const QVariantMap place = places.at(i).toMap();
        const QRectF rect(place.value(QStringLiteral("x")).toReal(), place.value(QStringLiteral("y")).toReal(),
                          place.value(QStringLiteral("width")).toReal(), place.value(QStringLiteral("height")).toReal());
        const int covered = survey.covered(rect, place.value(QStringLiteral("yields")).value<QQuickItem *>());
        if (covered == 0)
            return i;
        // Only a strictly smaller count replaces the best, so the earlier place wins a tie: counts
        // of 3, 1 and 1 give index 1.
        if (best < 0 || covered < fewest) {
            best = i;
            fewest = covered;
        }
    }
    return best;
}

QQuickItem *FreePlace::topBar(QQuickItem *notice) const
{
    return surveyAround(notice).topBar();
}
