/*
 * Wraps std::vector behind int indices and asserts the range before an element is reached by index
 * or at either end. Appending, inserting and resizing may move the storage, which makes references
 * and iterators handed out earlier invalid. Iteration through begin() and end() goes straight to
 * the vector without a check.
 */
#ifndef N_ARRAY_H
#define N_ARRAY_H
// Growable array with a bounds assertion on every indexed access.
#include "kernel/nlog.h"
#include <vector>
#include <algorithm>

template <class T> class nArray
{
public:
    nArray() = default;
    // Reserves storage only; Size() stays 0, so elements must be added before indexing.
    nArray(int initialCapacity, int grow) : growSize(grow) { elements.reserve(size_t(initialCapacity)); }

    int Size() const { return int(elements.size()); }
    bool Empty() const { return elements.empty(); }
    int Capacity() const { return int(elements.capacity()); }
    void SetGrowSize(int grow) { growSize = grow; }
    int GetGrowSize() const { return growSize; }

    T& operator[](int i) { n_assert(i >= 0 && i < Size()); return elements[size_t(i)]; }
    const T& operator[](int i) const { n_assert(i >= 0 && i < Size()); return elements[size_t(i)]; }
    T& At(int i) { return (*this)[i]; }
    const T& At(int i) const { return (*this)[i]; }
    T& Front() { n_assert(!elements.empty()); return elements.front(); }
    T& Back() { n_assert(!elements.empty()); return elements.back(); }
    const T& Back() const { n_assert(!elements.empty()); return elements.back(); }

    T& Append(const T& elm) { elements.push_back(elm); return elements.back(); }
    T& PushBack(const T& elm) { return Append(elm); }
    // index may equal Size(), which appends; Erase() by contrast needs an existing element.
    void Insert(int index, const T& elm) { n_assert(index >= 0 && index <= Size()); elements.insert(elements.begin() + index, elm); }
    // Removes keeping the order of the rest.
    void Erase(int index) { n_assert(index >= 0 && index < Size()); elements.erase(elements.begin() + index); }
    // Constant time, but the last element takes the freed place: erasing index 1 of [a, b, c, d]
    // leaves [a, d, c].
    void EraseQuick(int index) { n_assert(index >= 0 && index < Size()); std::swap(elements[size_t(index)], elements.back()); elements.pop_back(); }
    // Empties without giving back the storage.
    void Reset() { elements.clear(); }
    void Clear() { elements.clear(); }
    // Growing adds value-initialised elements, shrinking drops them from the end.
    void SetFixedSize(int n) { elements.resize(size_t(n)); }
    // Linear search with operator==, giving the first match or -1.
    int FindIndex(const T& elm) const
    {
        auto it = std::find(elements.begin(), elements.end(), elm);
        return it == elements.end() ? -1 : int(it - elements.begin());
    }
    bool Contains(const T& elm) const { return FindIndex(elm) != -1; }

    typename std::vector<T>::iterator begin() { return elements.begin(); }
    typename std::vector<T>::iterator end() { return elements.end(); }
    typename std::vector<T>::const_iterator begin() const { return elements.begin(); }
    typename std::vector<T>::const_iterator end() const { return elements.end(); }

private:
    std::vector<T> elements;
    int growSize = 16;
};

#endif
