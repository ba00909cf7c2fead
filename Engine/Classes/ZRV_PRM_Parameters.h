#ifndef ZRV_PRM_PARAMETERS_H
#define ZRV_PRM_PARAMETERS_H
// Base of every parameter block: at most one value per key, a fallback to
// the original block (a prototype's block that a creator's block overrides),
// the life-cycle flags, and the process-wide open list and set through which
// list values are written and read.
#include "kernel/nroot.h"
#include "ZRV_DT_Parameter.h"
#include "ZRV_DT_String.h"

class nKernelServer;
class ZRV_Agent;
class ZRV_PRM_Creator;
template <class T> class ZRV_PRM_ResourceRef;

class ZRV_PRM_Parameters : public nRoot
{
public:
    // Key numbers; the order is the order in which a block file writes them.
    enum PARAMETER
    {
        P_TYPE, P_TYPE2, P_MODEL, P_MODEL2, P_POSITION, P_ROTATION, P_ROTATIONQUATERNION, P_SCALE,
        P_MULTIOBJECT, P_ANIMMIXER, P_ANIMEDITOR, P_SKELETON, P_MESH, P_RADIUS, P_LENGHTS, P_LENGHT,
        P_MASS, P_FRICTION, P_LINEARVELOCITY, P_LINEARACCELERATION, P_ANGULARVELOCITY, P_GAMEOBJECT,
        P_DISTANCE1, P_DISTANCE2, P_LOOKAT1, P_LOOKAT2, P_HOLDER, P_TENSOR, P_PROTOTYPE, P_PROTOTYPE2,
        P_STATEMACHINE, P_WIDTH, P_REFLEX, P_SIGHT, P_EARSHOT, P_FOV, P_SOUND, P_START, P_STREAM,
        P_LOOP, P_VOLUME, P_CHARACTERISTIC, P_LIFETIME, P_RATE, P_IMPULSE, P_TRANSPARENCY, P_ACT,
        P_STATE, P_AMBIENT, P_DIFFUSE, P_SPECULAR, P_CLAN, P_CLAN2, P_OPEN, P_LOCK, P_ANIMATION,
        P_ANIMATION2,
        NUMBER_PARAMETERS
    };
    // Descriptor bits.
    enum DESCRIPTOR
    {
        D_CONTAINER = 1,
        D_REQUIRES_VISUAL = 2,
        D_REQUIRES_COLLISION = 4,
        D_REQUIRES_BODY = 8,
    };

    ZRV_PRM_Parameters();

    // Key number of a key name; an unknown name is fatal.
    static int getParamKey(const ZRV_DT_String& name);
    static const char* getParamName(int key);

    void setParam(int key, const ZRV_DT_Parameter& value);
    // This block's value, else the original's; fatal when nobody holds the key.
    const ZRV_DT_Parameter& getParam(int key) const;
    bool isParam(int key) const;
    // True when this block itself holds the key, not only a block it overrides.
    bool hasOwnParam(int key) const;

    void setOriginal(ZRV_PRM_Parameters* original);
    ZRV_PRM_Parameters* getOriginal() const { return m_ref_original.get_unsafe(); }
    void setRemoved(bool removed) { m_b_removed = removed; }
    bool isRemoved() const { return m_b_removed; }
    bool isInited() const { return m_b_inited; }
    bool isLoaded() const { return m_b_loaded; }
    bool isReferenced() const { return m_b_referenced; }

    // Links the pick agent built from this block; a second link is fatal.
    void setPickAgent(ZRV_Agent* pick_agent);
    ZRV_Agent* getPickAgent() const;

    bool testDescriptor(int mask) const { return (getDescriptor() & mask) == mask; }
    // True when a sibling needs this block (a body needs collision, an actor visual).
    bool isRequired() const;
    // The parent when it is of this block's class, else this block.
    const ZRV_PRM_Parameters* getTopParams() const;

    virtual bool init();
    virtual bool load();
    virtual void clear();
    virtual int getLoadStepsNumber();
    virtual void setReferenced(bool referenced);
    virtual bool isContainer() const { return GetHead() != nullptr; }
    virtual int getDescriptor() const { return 0; }
    virtual bool createPickGeoms(ZRV_Agent* pick_agent, bool flag);

    // Writing lists: beginList, then values and sets, then endList.
    void beginList(int key);
    void addParam(const ZRV_DT_Parameter& value);
    void beginSet();
    void endSet();
    void endList();
    // Reading lists: retrieveList, then retrieveSet/retrieveParam, then endList.
    int retrieveList(int key);
    int retrieveSet();
    const ZRV_DT_Parameter& retrieveParam();

    bool SaveCmds(nPersistServer* ps) override;

protected:
    ~ZRV_PRM_Parameters() override;

    // A child that is no parameter block is fatal, as in a composite.
    static ZRV_PRM_Parameters* asBlock(nRoot* child);

    // For classes that take no child blocks: false, after the log line, when
    // this block has some.
    bool checkNotContainer() const;
    // One step of the level's loading progress, while this block's steps are counted.
    void renderLoadingStep() const;
    // The creator named by a key, when the block has it, as one loading step.
    bool loadCreator(int key, ZRV_PRM_ResourceRef<ZRV_PRM_Creator>& creator);

    // The index of a word in a table of words, -1 when it is none of them.
    template <int N> static int findWord(const ZRV_DT_String& word, const char* const (&words)[N])
    {
        for (int i = 0; i < N; i++)
            if (word == words[i])
                return i;
        return -1;
    }

    // Optional keys: out takes the value when this block or an original holds
    // the key, else it keeps its own. A double is read from a float value.
    void readParam(int key, int& out) const;
    void readParam(int key, float& out) const;
    void readParam(int key, double& out) const;
    void readParam(int key, bool& out) const;
    void readParam(int key, vector3& out) const;
    void readParam(int key, ZRV_DT_String& out) const;

    bool m_b_inited : 1 = false;
    bool m_b_loaded : 1 = false;
    bool m_b_steps_counted : 1 = false;
    bool m_b_referenced : 1 = false;
    bool m_b_removed = false;

private:
    // The block along the chain of originals that holds the key, or null.
    const ZRV_PRM_Parameters* findParamOwner(int key) const;
    void saveValue(nPersistServer* ps, const ZRV_DT_Parameter& value, const char* key_name);
    // Closes the open list when it lives in this value, which is about to die.
    static void forgetOpenList(const ZRV_DT_Parameter& value);

    nArray<ZRV_DT_Parameter> m_arr_params;
    int8_t m_arr_param_index[NUMBER_PARAMETERS];
    nRef<ZRV_PRM_Parameters> m_ref_original;
    // Reading positions in the open list and set; -1 before the first read.
    int m_set_iter = -1;
    int m_param_iter = -1;
    nRef<ZRV_Agent> m_ref_pick_agent;

    static ZRV_DT_Parameter::List* m_ptr_par_list;
    static ZRV_DT_Parameter::List* m_ptr_par_set;
};

bool zrvprmparameters_init(nClass* cl, nKernelServer* ks);

#endif
