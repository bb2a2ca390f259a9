#pragma once

#include <QWidget>
#include <memory>

class ReportLayout;
class ReportPainter;

// The pages of a report one below the other at a scale, painting only the pages that the
// paint event's area shows.
class ReportPageCanvas : public QWidget
{
    Q_OBJECT

public:
    static constexpr int gap = 12;

    explicit ReportPageCanvas(QWidget *parent = nullptr);
    ~ReportPageCanvas() override;

    void setLayout(const ReportLayout *layout);
    // Screen pixels per point.
    void setScale(double scale);
    double scale() const { return m_scale; }
    // The top of a page (0-based) in the canvas, and the page at a height.
    int pageTop(int page) const;
    int pageAt(int y) const;
    QSize pageSizeOnScreen() const;
    // Pages painted by the last paint event (tests check that hidden pages are not painted).
    const QList<int> &lastPaintedPages() const { return m_painted; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void resizeToPages();

    const ReportLayout *m_layout = nullptr;
    std::unique_ptr<ReportPainter> m_painter;
    double m_scale = 1;
    QList<int> m_painted;
};
