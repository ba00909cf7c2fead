/*
 * Wraps std::unordered_map with C-string keys, which are copied into std::string, so the caller's
 * buffer need not outlive the call.
 */
#ifndef N_HASHMAP_H
#define N_HASHMAP_H
// String keys to values.
#include <string>
#include <unordered_map>

template <class T> class nHashMap
{
public:
    explicit nHashMap(int buckets = 32) : map(size_t(buckets)) {}
    bool Exists(const char* key) const { return map.find(key) != map.end(); }
    // Null when absent.
    T* Find(const char* key)
    {
        // The pointer stays good while other keys are added, until this key is removed or the map
        // cleared.
        auto it = map.find(key);
        return it == map.end() ? nullptr : &it->second;
    }
    const T* Find(const char* key) const
    {
        auto it = map.find(key);
        return it == map.end() ? nullptr : &it->second;
    }
    // Replaces the value of an existing key; T needs a default constructor for map[key].
    void Add(const char* key, const T& value) { map[key] = value; }
    void Remove(const char* key) { map.erase(key); }
    void Clear() { map.clear(); }
    int Size() const { return int(map.size()); }
    auto begin() { return map.begin(); }
    auto end() { return map.end(); }
    auto begin() const { return map.begin(); }
    auto end() const { return map.end(); }

private:
    std::unordered_map<std::string, T> map;
};

#endif
