#ifndef ZRV_PRM_SCRIPT_H
#define ZRV_PRM_SCRIPT_H
// The script block: typed script variables with their initial values, and
// the acts (Lua calls) of the object with when each starts and whether it
// runs once or every frame.
#include "ZRV_PRM_Parameters.h"
#include "kernel/narray.h"

class ZRV_PRM_Script : public ZRV_PRM_Parameters
{
public:
    enum START { S_BEGINNING = 0, S_DEMAND = 1 };

    struct Command
    {
        int start = S_DEMAND;
        // A Lua call; always holds a "(".
        ZRV_DT_String text;
        // True runs the act once, false every frame while it runs.
        bool once = false;
    };

    bool init() override;
    void clear() override;

    int getCommandsNumber() const { return m_arr_commands.Size(); }
    const Command& getCommand(int i) const { return m_arr_commands[i]; }
    // By the text before the first "("; -1 when none.
    int findCommandIndexByName(const ZRV_DT_String& name) const;
    int getVariablesNumber() const { return m_arr_variable_names.Size(); }
    const ZRV_DT_String& getVariableName(int i) const { return m_arr_variable_names[i]; }
    const ZRV_DT_Parameter& getVariableValue(int i) const { return m_arr_variable_values[i]; }
    int getStartCommandsNumber() const { return m_arr_start.Size(); }
    int getStartCommand(int i) const { return m_arr_start[i]; }
    // A block the game wrote when it saved a level holds the state of a
    // saved object: only its listed acts start, the "beginning" ones ran in
    // the object's earlier life. The writer marks it with "type" "saved"; an
    // authored block is none, whatever lists it gives.
    static constexpr const char* SAVED_TYPE = "saved";
    bool isSavedState() const;
    static ZRV_DT_String startToString(int start);

    static int stringToType(const ZRV_DT_String& text);
    static ZRV_DT_String typeToString(int type);
    static int stringToStart(const ZRV_DT_String& text);
    static vector3 stringToVector3(const ZRV_DT_String& text);
    static vector4 stringToVector4(const ZRV_DT_String& text);
    // A value of a variable type from its text form.
    static ZRV_DT_Parameter stringToValue(int type, const ZRV_DT_String& text);
    // The name of an act: its text before the first "(".
    static ZRV_DT_String commandName(const ZRV_DT_String& text);
    // The text with "()" appended when it has no "(".
    static ZRV_DT_String asCall(const ZRV_DT_String& text);

protected:
    ~ZRV_PRM_Script() override;

private:
    bool readVariables();
    bool readCommands();
    void readStartList();
    // Empties what init parsed.
    void forget();

    nArray<Command> m_arr_commands;
    nArray<ZRV_DT_Parameter> m_arr_variable_values;
    nArray<ZRV_DT_String> m_arr_variable_names;
    nArray<int> m_arr_start;
};

bool zrvprmscript_init(nClass* cl, nKernelServer* ks);

#endif
