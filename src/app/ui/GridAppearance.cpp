/*
 * Applies the run's grid settings to item views and reapplies them on each SettingsEvents::stored,
 * with the grid as connection context. apply writes a dynamic property that blends() reads, which
 * is how GridDelegate learns while painting whether to drop a selected cell's own highlight.
 */
#include "GridAppearance.h"

#include "ColourValue.h"
#include "GridDelegate.h"
#include "SettingsEvents.h"
#include "cApp.h"

#include <QApplication>
#include <QHeaderView>
#include <QTableView>

namespace
{
const char *const kBlends = "gridBlendsSelection";
// Alpha, out of 255, given to the highlight colour when the selection blends.
constexpr int kBlendAlpha = 70;

} // namespace

void GridAppearance::follow(QAbstractItemView *grid)
{
    QAbstractItemDelegate *own = grid->itemDelegate();
    // Only a delegate of exactly QStyledItemDelegate class is replaced; a subclass the grid
    // already uses stays.
    if (own && own->metaObject() == &QStyledItemDelegate::staticMetaObject)
        grid->setItemDelegate(new GridDelegate(grid));
    apply(grid);
    QObject::connect(&App().events(), &SettingsEvents::stored, grid, [grid] { apply(grid); });
}

void GridAppearance::apply(QAbstractItemView *grid)
{
    const cApp &app = App();
    // Starting from the application palette, not the grid's current one, means that turning
    // blending off gives back the opaque highlight.
    QPalette palette = QApplication::palette(grid);
    palette.setColor(QPalette::Base, ColourFromValue(app.GridBackground(), palette));
    // The alternate colour resolves against a palette already holding the new Base, so a system
    // value that ColourFromValue maps to Base gives the grid background just set.
    palette.setColor(
        QPalette::AlternateBase, ColourFromValue(app.GridAlternateRowColor(), palette));
    const bool blend = app.GridAlphaBlendSelection() != 0;
    // A blended selection lets the row's own colours show through a light highlight.
    if (blend) {
        QColor highlight = palette.color(QPalette::Highlight);
        highlight.setAlpha(kBlendAlpha);
        palette.setColor(QPalette::Highlight, highlight);
    }
    grid->setProperty(kBlends, blend);
    grid->setPalette(palette);
    grid->setAlternatingRowColors(true);
    if (auto *table = qobject_cast<QTableView *>(grid)) {
        table->setShowGrid(app.ShowGridLines() != 0);
        table->horizontalHeader()->setStyleSheet(headerStyleSheet(app.GridStyle()));
    }
    grid->viewport()->update();
}

bool GridAppearance::blends(const QWidget *grid)
{
    return grid && grid->property(kBlends).toBool();
}

QString GridAppearance::headerStyleSheet(int gridStyle)
{
    switch (gridStyle) {
    case 0:
        return QStringLiteral("QHeaderView::section { background: palette(button); border: 2px "
                              "outset palette(button); padding: 1px 3px; }");
    case 1:
        return QStringLiteral("QHeaderView::section { background: palette(button); border: none; "
                              "border-right: 1px solid palette(mid); border-bottom: 1px solid "
                              "palette(mid); padding: 2px 4px; }");
    case 3:
        return QStringLiteral("QHeaderView::section { background: qlineargradient(x1:0, y1:0, "
                              "x2:0, y2:1, stop:0 #f3f7fd, stop:1 #c4d6ef); border: none; "
                              "border-right: 1px solid #9eb6d8; border-bottom: 1px solid #6f8fbf; "
                              "padding: 2px 4px; }");
    // GridStyle 2 and unknown values give an empty sheet, which clears an earlier one and leaves
    // the headings to the widget style.
    default:
        return QString();
    }
}
