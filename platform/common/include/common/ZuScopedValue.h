// A variable's value for the length of a block.
//
// `ZuScopedValue` gives a variable a value as it is made and puts the earlier value back as it goes, however the
// block is left: by its end, an early return or an exception (layout leaves a step by a throw when it restarts). It
// holds the variable by address, so the variable must outlive it; given a null address, as `ZuScopedLock` is given
// no lock, it sets nothing. The guard is neither copied nor moved.
//
//     const ZuScopedValue counting(m_counting, true);
#pragma once

#include <type_traits>
#include <utility>

namespace ZuCommonNS {

template <typename T> class ZuScopedValue
{
public:
    ZuScopedValue(T& variable, std::type_identity_t<T> value)
        : m_variable(&variable), m_saved(std::exchange(variable, std::move(value)))
    {
    }
    ZuScopedValue(T* variable, std::type_identity_t<T> value)
        : m_variable(variable), m_saved(variable ? std::exchange(*variable, std::move(value)) : T())
    {
    }
    ~ZuScopedValue()
    {
        if (m_variable)
            *m_variable = std::move(m_saved);
    }
    ZuScopedValue(const ZuScopedValue&) = delete;
    ZuScopedValue& operator=(const ZuScopedValue&) = delete;

private:
    T* m_variable;
    T m_saved;
};

} // namespace ZuCommonNS
