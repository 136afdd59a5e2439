#include "public/ui/WaitImageAnimiView.h"

#include <QTimer>

#include "public/AnimationSteps.h"

WaitImageAnimiView::WaitImageAnimiView(QWidget *parent)
    : ImageView(parent)
{ }

QString WaitImageAnimiView::frameImageName(qint64 frame)
{
    return QStringLiteral("list-waitting00%1").arg(frame);
}

void WaitImageAnimiView::startAnimi(qint64 frame)
{
    if (m_timer)
        return;
    m_index = frame;
    m_timer = new QTimer(this);
    m_timer->setInterval(200);
    connect(m_timer, &QTimer::timeout, this, &WaitImageAnimiView::tick);
    m_timer->start();
}

void WaitImageAnimiView::stopAnimi()
{
    if (!m_timer)
        return;
    m_timer->stop();
    delete m_timer;
    m_timer = nullptr;
}

void WaitImageAnimiView::tick()
{
    m_index = AnimationSteps::nextWaitFrame(m_index);
    setImageNamed(frameImageName(m_index));
}
