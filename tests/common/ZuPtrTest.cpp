#include "common/ZuPtr.h"

#include "common/ZuNPtr.h"
#include "common/ZuNode.h"

#include <gtest/gtest.h>
#include <vector>

using namespace ZuCommonNS;

namespace {

int s_alive = 0;

class Shape : public ZuRCObject
{
    ZU_DECLARE_TYPE(Shape, ZuRCObject, 0x53485045)
public:
    Shape() { ++s_alive; }
    ~Shape() override { --s_alive; }
};

class Circle : public Shape
{
    ZU_DECLARE_TYPE(Circle, Shape, 0x43495243)
};

class Square : public Shape
{
    ZU_DECLARE_TYPE(Square, Shape, 0x53515541)
};

// A base that notes, as it is made, whether it takes itself for the class made from it.
class Part : public ZuRCObject
{
    ZU_DECLARE_TYPE(Part, ZuRCObject, 0x50415254)
public:
    Part();
    Part(const Part& other) : ZuRCObject(other), m_wholeWhileMade(isWhole()) {}
    Part& operator=(const Part&) = default;
    bool isWhole() const;
    bool m_wholeWhileMade = false;
};

class Whole : public Part
{
    ZU_DECLARE_TYPE(Whole, Part, 0x57484F4C)
public:
    Whole() : m_wholeWhileMade(isA<Whole>()) {}
    Whole(const Whole& other) : Part(other), m_wholeWhileMade(isA<Whole>()) {}
    bool m_wholeWhileMade = false;
};

Part::Part() : m_wholeWhileMade(isWhole()) {}

bool Part::isWhole() const
{
    return isA<Whole>();
}

} // namespace

TEST(ZuPtr, LastReferenceDeletesTheObject)
{
    {
        ZuPtr<Shape> a = makeZu<Circle>();
        EXPECT_EQ(s_alive, 1);
        ZuPtr<Shape> b = a;
        const Shape& shared = *b;
        EXPECT_EQ(a->getRefCount(), 2);
        a.reset();
        EXPECT_EQ(s_alive, 1);
        // b still holds the object; the analyzer, which cannot follow the atomic count, takes the release above
        // for the last one.
        EXPECT_EQ(shared.getRefCount(), 1); // NOLINT(clang-analyzer-cplusplus.NewDelete)
    }
    EXPECT_EQ(s_alive, 0);
}

TEST(ZuPtr, DownCastTestsTheTypeAndGivesNullOnAMismatch)
{
    ZuPtr<Shape> shape = makeZu<Circle>();
    ZuPtr<Circle> circle(shape);
    ZuPtr<Square> square(shape);
    EXPECT_EQ(circle.get(), shape.get());
    EXPECT_EQ(square, nullptr);
    EXPECT_EQ(shape->getRefCount(), 2);

    ZuNPtr<Square> notASquare(shape.get());
    ZuNPtr<Circle> named(shape.get());
    EXPECT_EQ(notASquare, nullptr);
    EXPECT_EQ(named.get(), shape.get());
    EXPECT_EQ(shape->getRefCount(), 2) << "a non-owning pointer does not count";
}

// A factory's answer moved into a pointer to the derived class passes its reference on a match, and keeps it on a
// mismatch, so that the object lives as long as before either way.
TEST(ZuPtr, MovingDownPassesTheReferenceOnlyOnAMatch)
{
    ZuPtr<Shape> shape = makeZu<Circle>();
    Shape* object = shape.get();
    ZuPtr<Square> square(std::move(shape));
    EXPECT_EQ(square, nullptr);
    // What a pointer holds once moved from is what is tested here.
    ASSERT_EQ(shape.get(), object); // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(object->getRefCount(), 1);

    ZuPtr<Circle> circle(std::move(shape));
    EXPECT_EQ(circle.get(), object);
    EXPECT_EQ(shape, nullptr); // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(object->getRefCount(), 1);
    circle.reset();
    EXPECT_EQ(s_alive, 0);
}

namespace {

// An object whose constructor hands it to an owner before its maker takes it.
class Registered : public Shape
{
    ZU_DECLARE_TYPE(Registered, Shape, 0x52454749)
public:
    explicit Registered(std::vector<ZuPtr<Shape>>& registry) { registry.emplace_back(this); }
};

} // namespace

TEST(ZuPtr, MakingCountsOnFromAReferenceTheConstructorGaveAway)
{
    std::vector<ZuPtr<Shape>> registry;
    {
        ZuPtr<Registered> made = makeZu<Registered>(registry);
        EXPECT_EQ(made->getRefCount(), 2);
    }
    ASSERT_EQ(registry.size(), 1u);
    EXPECT_EQ(registry.front()->getRefCount(), 1);
    EXPECT_EQ(s_alive, 1);
    registry.clear();
    EXPECT_EQ(s_alive, 0);
}

TEST(ZuPtr, TypeIdsNamesAndIsA)
{
    ZuPtr<Shape> s = makeZu<Square>();
    EXPECT_EQ(s->getTypeID(), Square::s_typeID);
    EXPECT_EQ(s->getTypeName(), UnicodeString(u"Square"));
    EXPECT_TRUE(s->isA(Shape::s_typeID));
    EXPECT_TRUE(s->isA<ZuRCObject>());
    EXPECT_TRUE(s->isA<ZuObjectBase>());
    EXPECT_FALSE(s->isA<Circle>());
}

// isA<T>() looks at one entry of the object's type path and isA(id) searches it: both answer alike, also for a class
// that lies deeper than the object's own and for one beside it.
TEST(ZuPtr, IsAByClassAndById)
{
    struct Case
    {
        ZuPtr<Shape> object;
        bool shape, circle, square;
    };
    const Case cases[] = {
        {makeZu<Shape>(), true, false, false},
        {makeZu<Circle>(), true, true, false},
        {makeZu<Square>(), true, false, true},
    };
    for (const Case& c : cases) {
        std::string name;
        SCOPED_TRACE(c.object->getTypeName().toUTF8String(name));
        EXPECT_TRUE(c.object->isA<ZuObjectBase>());
        EXPECT_TRUE(c.object->isA<ZuRCObject>());
        EXPECT_EQ(c.object->isA<Shape>(), c.shape);
        EXPECT_EQ(c.object->isA<Circle>(), c.circle);
        EXPECT_EQ(c.object->isA<Square>(), c.square);
        EXPECT_EQ(c.object->isA(Shape::s_typeID), c.shape);
        EXPECT_EQ(c.object->isA(Circle::s_typeID), c.circle);
        EXPECT_EQ(c.object->isA(Square::s_typeID), c.square);
        EXPECT_FALSE(c.object->isA<ZuNode>());
    }
}

// Saved area trees and callers in other libraries test the common bases by number, so these ids are fixed.
TEST(ZuPtr, TheCommonBasesHaveTheirFixedIds)
{
    EXPECT_EQ(ZuObjectBase::s_typeID, 0xDF537371u);
    EXPECT_EQ(ZuRCObject::s_typeID, 0xD18D040Au);
    ZuPtr<Shape> s = makeZu<Circle>();
    EXPECT_TRUE(s->isA(0xD18D040A));
    EXPECT_TRUE(s->isA(0xDF537371));
    EXPECT_EQ(s->getTypeName(), UnicodeString(u"Circle"));
}

// An object is of the class whose constructor made it: a base's constructor sees its own class, a copy made as a
// base is that base (however it was copied), and an assignment keeps the class of the object assigned to.
TEST(ZuPtr, AnObjectIsOfTheClassItsConstructorMade)
{
    const Whole whole;
    EXPECT_TRUE(whole.isA<Whole>());
    EXPECT_TRUE(whole.Whole::m_wholeWhileMade);
    EXPECT_FALSE(whole.Part::m_wholeWhileMade) << "the base's constructor runs before the class is made";

    const Whole copy(whole);
    EXPECT_TRUE(copy.isA<Whole>());
    EXPECT_FALSE(copy.Part::m_wholeWhileMade);

    const Part cut(whole);
    EXPECT_FALSE(cut.isA<Whole>());
    EXPECT_FALSE(cut.m_wholeWhileMade);
    EXPECT_EQ(cut.getTypePath().size(), 3u);
    EXPECT_EQ(cut.getTypePath().back(), Part::s_typeID);

    Part assigned;
    assigned = whole;
    EXPECT_FALSE(assigned.isA<Whole>());
    EXPECT_TRUE(assigned.isA<Part>());
    EXPECT_EQ(whole.getTypePath().size(), 4u);
    EXPECT_EQ(whole.getTypePath().back(), Whole::s_typeID);
}
