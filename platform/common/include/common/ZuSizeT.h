// ZuSizeT: a width and a height.
#pragma once

namespace ZuCommonNS {

template <class T> struct ZuSizeT
{
    T width{};
    T height{};

    friend constexpr bool operator==(const ZuSizeT& a, const ZuSizeT& b)
    {
        return a.width == b.width && a.height == b.height;
    }
};

} // namespace ZuCommonNS
