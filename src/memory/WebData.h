#pragma once

#include <QList>
#include <QString>

#include "public/AttributedText.h"

// Network rates from the byte counters of every interface: each sample after
// the priming one turns the differences into bytes per second, number and unit
// texts, a common graph scale (half the peak the histories show) and two
// histories. The PPP controller's status adds the counts of a running PPP
// link. Not thread-safe: one owner samples it, on the main thread.
class WebData
{
public:
    struct io_stats
    {
        quint64 bytes_delta = 0; // counted in the latest sample
        quint64 bytes_prev = 0; // `bytes` before the latest sample
        quint64 bytes = 0; // running total since first seen
        quint64 bsd_bytes_prev = 0; // previous raw counter
        quint64 bsd_bytes = 0; // latest raw counter
    };

    struct network_interface_stats
    {
        QByteArray name; // at most 31 bytes
        io_stats in;
        io_stats out;
    };

    // Takes the priming sample.
    WebData();

    // Takes one sample: interfaces, PPP status, rates, texts, scale, histories.
    void setCurrentBandwidth();
    // Reads the interface counters once and updates every interface that is up.
    void getInterfacesBandwidth();
    // Updates or adds the interface's entry; a counter that went down counts nothing.
    void setInterfaceBandwidth(const char *name, quint64 inBytes, quint64 outBytes);

    static AttributedText getSizeString1(long bytesPerSecond);
    static AttributedText getSizeString2(long bytesPerSecond);

    const QList<int> &recvDatas() const { return m_recvHistory; }
    const QList<int> &sendDatas() const { return m_sendHistory; }
    // Both graphs share one scale.
    long maxRecv() const { return m_recvMax; }
    long maxSend() const { return m_recvMax; }
    long recvMax() const { return m_recvMax; }
    int sendBytes() const { return m_sendBytes; }
    int recvBytes() const { return m_recvBytes; }

    AttributedText sendInfo() const { return m_sendInfo; }
    AttributedText sendInfo2() const { return m_sendInfo2; }
    AttributedText recvInfo() const { return m_recvInfo; }
    AttributedText recvInfo2() const { return m_recvInfo2; }
    void setSendInfo(const AttributedText &text) { m_sendInfo = text; }
    void setSendInfo2(const AttributedText &text) { m_sendInfo2 = text; }
    void setRecvInfo(const AttributedText &text) { m_recvInfo = text; }
    void setRecvInfo2(const AttributedText &text) { m_recvInfo2 = text; }
    float refreshRate() const { return m_refreshRate; }
    void setRefreshRate(float seconds) { m_refreshRate = seconds; }

    const QList<network_interface_stats> &interfaceStats() const { return m_interfaceStats; }

    // The PPP controller's socket; empty restores "/var/run/pppconfd".
    static void setPppSocketPath(const QString &path);
    static QString pppSocketPath();

    static constexpr int kHistorySize = 33;
    static constexpr long kInitialMax = 10000;

private:
    // Adds a running PPP link's counts to the entry; failures are logged.
    void queryPppStatus(network_interface_stats &entry);
    void reportPppFailure(const QString &message);

    QList<network_interface_stats> m_interfaceStats;
    int m_pppInterfaceNum = 0;
    io_stats m_iNet;
    io_stats m_oNet;
    int m_sendBytes = 0;
    int m_recvBytes = 0;
    bool m_firstTimeStats = true;
    long m_recvMax = 0;
    QList<int> m_sendHistory;
    QList<int> m_recvHistory;
    AttributedText m_sendInfo;
    AttributedText m_recvInfo;
    AttributedText m_sendInfo2;
    AttributedText m_recvInfo2;
    float m_refreshRate = 0;
    // Nobody listens for PPP status on most machines: say so once, not every second.
    bool m_pppFailureReported = false;
};
