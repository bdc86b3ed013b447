#pragma once

#include "ReportBox.h"

#include <QImage>

// A picture box of a band, such as an organisation's logo. The picture is
// drawn as large as fits the box without distortion, centred in it; an empty
// picture draws nothing. Geometry is in report units, as for text boxes.
class ReportPictureBox : public ReportBox
{
public:
    using ReportBox::ReportBox;

    QImage image() const { return m_image; }
    void setImage(const QImage &image) { m_image = image; }
    void clearImage() { m_image = QImage(); }

private:
    QImage m_image;
};
