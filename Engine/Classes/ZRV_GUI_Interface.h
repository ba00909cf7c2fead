#ifndef ZRV_GUI_INTERFACE_H
#define ZRV_GUI_INTERFACE_H
// The game's GUI object at "/run/gui": what the game and its levels ask of
// the user interface.
#include "kernel/nroot.h"
#include "ZRV_DT_String.h"

class ZRV_GUI_Interface : public nRoot
{
public:
    virtual bool open();
    virtual void trigger() {}
    virtual void close();
    // The GUI state as text, stored into a level before it is left or saved.
    virtual void storeState(ZRV_DT_String& state) const;
    virtual void restoreState(const ZRV_DT_String& state);
    // The loading progress around the creation of a level's objects.
    virtual void beginProgress(int steps);
    virtual void stepProgress(int steps);
    virtual void endProgress();
    // Restarts the active level when it is the start level, else asks for the start level.
    void startNewGame();
    void setStartLevel(const ZRV_DT_String& file) { m_str_start_level = file; }
    const ZRV_DT_String& getStartLevel() const { return m_str_start_level; }

    bool isOpened() const { return m_b_opened; }
    int getProgressSteps() const { return m_i_progress_total; }
    int getProgressDone() const { return m_i_progress_done; }

private:
    ZRV_DT_String m_str_start_level;
    bool m_b_opened = false;
    ZRV_DT_String m_str_state;
    int m_i_progress_total = 0;
    int m_i_progress_done = 0;
};

bool zrvguiinterface_init(nClass* cl, nKernelServer* ks);

#endif
