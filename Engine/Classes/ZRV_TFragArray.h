#ifndef ZRV_TFRAGARRAY_H
#define ZRV_TFRAGARRAY_H
// A pool of records whose indices stay put while others come and go: freed
// indices are taken again before the pool grows. The gun behaviours keep
// their pending shots, strikes and bursts in it.
#include "kernel/narray.h"
#include "kernel/nlog.h"

template <class T> class ZRV_TFragArray
{
public:
    ZRV_TFragArray() : m_arr_records(16, 8), m_arr_used(16, 8), m_arr_free(8, 4) {}

    // A fresh record at the most recently freed index, else at a new one.
    T& add()
    {
        int index;
        if (m_arr_free.Size() > 0) {
            index = m_arr_free.Back();
            m_arr_free.Erase(m_arr_free.Size() - 1);
            m_arr_records[index] = T();
        } else {
            index = m_arr_records.Size();
            m_arr_records.Append(T());
            m_arr_used.Append(0);
        }
        m_arr_used[index] = 1;
        m_i_used++;
        return m_arr_records[index];
    }

    void remove(int dw_index)
    {
        n_assert2(dw_index >= 0 && dw_index < m_arr_used.Size() && m_arr_used[dw_index], "m_arr_used[dw_index]");
        m_arr_used[dw_index] = 0;
        m_i_used--;
        if (m_i_used == 0) {
            m_arr_records.Reset();
            m_arr_used.Reset();
            m_arr_free.Reset();
        } else if (dw_index == m_arr_records.Size() - 1) {
            m_arr_records.Erase(dw_index);
            m_arr_used.Erase(dw_index);
        } else {
            m_arr_free.Append(dw_index);
        }
    }

    int getUsedCount() const { return m_i_used; }

    // Iteration over the used indices in order: first(), then next(index)
    // until -1. A record removed meanwhile is simply passed over.
    int first() const { return next(-1); }
    int next(int index) const
    {
        for (int i = index + 1; i < m_arr_used.Size(); i++)
            if (m_arr_used[i])
                return i;
        return -1;
    }
    T& operator[](int index) { return m_arr_records[index]; }

private:
    nArray<T> m_arr_records;
    nArray<char> m_arr_used; // char: a bool array hands out no references
    nArray<int> m_arr_free;
    int m_i_used = 0;
};

#endif
