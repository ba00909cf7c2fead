#ifndef ZRV_GUI_INTERFACE_H
#define ZRV_GUI_INTERFACE_H
// The game's GUI object at "/run/gui": what the game and its levels ask of
// the user interface: open, the per-frame step, close, the GUI state kept in
// levels, show and hide, and the loading progress.
#include "kernel/nroot.h"
#include "ZRV_DT_String.h"
#include <cstdint>

class ZRV_GUI_Interface : public nRoot
{
public:
    virtual bool open();
    virtual void trigger() {}
    virtual void close();
    virtual void restoreState(const ZRV_DT_String& state);
    // The GUI state as text, stored into a level before it is left or saved.
    virtual void storeState(ZRV_DT_String& state);
    virtual void activate();
    virtual void deactivate();
    // The loading progress around the creation of a level's objects; a total
    // of 0 counts as 1 and steps stop at the total.
    virtual void beginProgress(uint32_t steps);
    virtual void stepProgress(uint32_t steps);
    virtual void endProgress();

    bool isOpened() const { return m_flags & OPENED; }
    bool isShown() const { return m_flags & SHOWN; }
    bool isProgressRunning() const { return m_flags & PROGRESS; }
    uint32_t getProgressSteps() const { return m_u_progress_total; }
    uint32_t getProgressDone() const { return m_u_progress_done; }
    void setStartLevel(const ZRV_DT_String& level) { m_str_start_level = level; }
    const ZRV_DT_String& getStartLevel() const { return m_str_start_level; }
    // A restart when the active level is the start level, else its activation.
    void startNewGame();

protected:
    void setOpened() { m_flags |= OPENED; }

private:
    enum FLAG : uint8_t { OPENED = 1, SHOWN = 2, PROGRESS = 4 };

    ZRV_DT_String m_str_start_level;
    uint32_t m_u_progress_total = 0;
    uint32_t m_u_progress_done = 0;
    uint8_t m_flags = 0;
};

bool zrvguiinterface_init(nClass* cl, nKernelServer* ks);

#endif
