#ifndef ZRV_GUI_STATISTICSWINDOW_H
#define ZRV_GUI_STATISTICSWINDOW_H
// The full-screen window of the "stats" key: it hosts one statistics
// widget and closes on "quit_stats" or "quit".
#include "ZRV_GUI_Statistics.h"
#include "gui/nguiwindow.h"

class ZRV_GUI_StatisticsWindow : public nGuiWindow
{
public:
    ZRV_GUI_StatisticsWindow();

    void OnShow() override;
    void OnHide() override;
    void OnFrame() override;
    void SetRect(const nRectangle& r) override;
    virtual void updateLayout(const nRectangle& r);

    ZRV_GUI_Statistics* getStatistics() const { return m_ref_stats.get_unsafe(); }

private:
    nRef<ZRV_GUI_Statistics> m_ref_stats;
};

bool zrvguistatisticswindow_init(nClass* cl, nKernelServer* ks);

#endif
