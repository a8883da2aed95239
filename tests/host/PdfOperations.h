// Reading back what a PDF that the host made draws: its content streams, inflated, split into operations, and the
// paths they paint. The host's pages start with a matrix that turns the PDF's axes into the page's own (points from
// the top left corner, y downward), so the coordinates read here are those of the area tree's page.
#pragma once

#include "GyrCommand.h"

#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>
#include <zlib.h>

namespace GyrHostTest {

// One operation of a content stream: its operator and the numbers before it (names, strings and dictionaries are
// passed over; the numbers of an array count).
struct PdfOperation
{
    std::string op;
    std::vector<double> numbers;
    std::string name; // the last name operand ("/a0" of gs)
};

// The inflated content of the streams that draw, in file order: the page content and the forms that groups and
// patterns paint.
inline std::string contentStreams(const std::string& pdf)
{
    std::string content;
    for (std::size_t at = pdf.find("stream"); at != std::string::npos; at = pdf.find("stream", at + 6)) {
        if (at >= 3 && pdf.compare(at - 3, 3, "end") == 0)
            continue;
        const std::size_t dictionary = pdf.rfind("<<", at);
        const std::string header = dictionary == std::string::npos ? "" : pdf.substr(dictionary, at - dictionary);
        std::size_t start = at + 6;
        start += pdf.compare(start, 2, "\r\n") == 0 ? 2 : 1;
        const std::size_t end = pdf.find("endstream", start);
        if (end == std::string::npos)
            break;
        // Page content has no type, a form says it is one; fonts, images and the file's own streams are passed over.
        const bool drawing = header.find("/Type") == std::string::npos || header.find("/Form") != std::string::npos;
        if (!drawing || header.find("/Length1") != std::string::npos || header.find("/Image") != std::string::npos ||
            header.find("/FlateDecode") == std::string::npos)
            continue;
        z_stream zs{};
        inflateInit(&zs);
        zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(pdf.data() + start));
        zs.avail_in = static_cast<uInt>(end - start);
        char buffer[16384];
        int status = Z_OK;
        while (status == Z_OK) {
            zs.next_out = reinterpret_cast<Bytef*>(buffer);
            zs.avail_out = sizeof buffer;
            status = inflate(&zs, Z_NO_FLUSH);
            content.append(buffer, sizeof buffer - zs.avail_out);
        }
        inflateEnd(&zs);
        content += '\n';
    }
    return content;
}

inline std::vector<PdfOperation> pdfOperations(const std::string& content)
{
    std::vector<PdfOperation> operations;
    PdfOperation current;
    const auto isDelimiter = [](char c) {
        return std::isspace(static_cast<unsigned char>(c)) || c == '(' || c == ')' || c == '<' || c == '>' ||
               c == '[' || c == ']' || c == '/' || c == '{' || c == '}' || c == '%';
    };
    for (std::size_t i = 0; i < content.size();) {
        const char c = content[i];
        if (std::isspace(static_cast<unsigned char>(c)) || c == '[' || c == ']') {
            ++i;
        } else if (c == '(') {
            int depth = 0;
            for (; i < content.size(); ++i) {
                if (content[i] == '\\')
                    ++i;
                else if (content[i] == '(')
                    ++depth;
                else if (content[i] == ')' && --depth == 0)
                    break;
            }
            ++i;
        } else if (c == '<' && i + 1 < content.size() && content[i + 1] == '<') {
            int depth = 0;
            for (; i + 1 < content.size(); ++i) {
                if (content.compare(i, 2, "<<") == 0) {
                    ++depth;
                    ++i;
                } else if (content.compare(i, 2, ">>") == 0) {
                    ++i;
                    if (--depth == 0)
                        break;
                }
            }
            ++i;
        } else if (c == '<') {
            i = content.find('>', i);
            i = i == std::string::npos ? content.size() : i + 1;
        } else if (c == '/') {
            std::size_t end = i + 1;
            while (end < content.size() && !isDelimiter(content[end]))
                ++end;
            current.name = content.substr(i, end - i);
            i = end;
        } else if (std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '.') {
            char* end = nullptr;
            const double number = std::strtod(content.c_str() + i, &end);
            if (end == content.c_str() + i) { // a sign or a dot alone
                ++i;
                continue;
            }
            current.numbers.push_back(number);
            i = std::size_t(end - content.c_str());
        } else {
            std::size_t end = i;
            while (end < content.size() && !isDelimiter(content[end]))
                ++end;
            current.op = content.substr(i, end - i);
            operations.push_back(current);
            current = PdfOperation{};
            i = std::max(end, i + 1);
        }
    }
    return operations;
}

// A point of a path, in the page's points.
struct PdfPoint
{
    double x = 0.0;
    double y = 0.0;
};

inline bool near(const PdfPoint& a, const PdfPoint& b, double slack = 0.01)
{
    return std::fabs(a.x - b.x) <= slack && std::fabs(a.y - b.y) <= slack;
}

// A path as painted or clipped: the operator that ended it (f, f*, S, W n, W* n), its segments, and the state it
// was painted in.
struct PdfPath
{
    struct Curve
    {
        PdfPoint from;
        PdfPoint to;
    };
    std::string paint;
    std::vector<PdfPoint> points;                // the ends of every segment, move-tos and rectangle corners included
    std::vector<std::vector<PdfPoint>> outlines; // the sub-paths as polygons, curves followed in short steps
    std::vector<Curve> curves;
    std::vector<std::array<double, 4>> rectangles; // x, y, width, height
    std::array<double, 3> fill{};
    std::array<double, 3> stroke{};
    double lineWidth = 1.0;
    bool dashed = false;
    std::vector<PdfPath> clips; // the clips in force where it is painted

    bool hasCurve(PdfPoint from, PdfPoint to, double slack = 0.01) const
    {
        for (const Curve& curve : curves)
            if (near(curve.from, from, slack) && near(curve.to, to, slack))
                return true;
        return false;
    }
    bool hasPoint(PdfPoint point, double slack = 0.01) const
    {
        for (const PdfPoint& p : points)
            if (near(p, point, slack))
                return true;
        return false;
    }
    // Whether the path covers the point, by its fill rule.
    bool covers(PdfPoint point) const
    {
        int winding = 0;
        for (const std::vector<PdfPoint>& outline : outlines) {
            for (std::size_t i = 0; i < outline.size(); ++i) {
                const PdfPoint& a = outline[i];
                const PdfPoint& b = outline[(i + 1) % outline.size()];
                const bool upward = a.y <= point.y && b.y > point.y;
                const bool downward = b.y <= point.y && a.y > point.y;
                if (!upward && !downward)
                    continue;
                const double side = (b.x - a.x) * (point.y - a.y) - (point.x - a.x) * (b.y - a.y);
                if (upward && side > 0)
                    ++winding;
                else if (downward && side < 0)
                    --winding;
            }
        }
        const bool evenOdd = paint.find('*') != std::string::npos;
        return evenOdd ? winding % 2 != 0 : winding != 0;
    }
    // Whether what the path paints shows at the point: the path covers it, and so does every clip.
    bool showsAt(PdfPoint point) const
    {
        for (const PdfPath& clip : clips)
            if (!clip.covers(point))
                return false;
        return covers(point);
    }
};

// The paths of the first page of the PDF at `path` and of the forms it draws, in the order they are painted.
inline std::vector<PdfPath> pdfPaths(const std::string& path)
{
    std::vector<PdfPath> paths;
    PdfPath building;
    std::vector<PdfPath> saved; // the graphics state (colours, width, dash) at each q
    PdfPoint at;
    for (const PdfOperation& operation : pdfOperations(contentStreams(readFile(path)))) {
        const std::string& op = operation.op;
        const std::vector<double>& n = operation.numbers;
        if (op == "m" && n.size() >= 2) {
            at = {n[0], n[1]};
            building.points.push_back(at);
            building.outlines.push_back({at});
        } else if ((op == "l" && n.size() >= 2) || (op == "c" && n.size() >= 6)) {
            const PdfPoint to{n[n.size() - 2], n[n.size() - 1]};
            if (building.outlines.empty())
                building.outlines.emplace_back();
            if (op == "c") {
                building.curves.push_back({at, to});
                // The outline follows the curve closely enough to tell what it covers.
                constexpr int steps = 16;
                for (int i = 1; i < steps; ++i) {
                    const double t = double(i) / steps, u = 1 - t;
                    const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
                    building.outlines.back().push_back(
                        {a * at.x + b * n[0] + c * n[2] + d * to.x, a * at.y + b * n[1] + c * n[3] + d * to.y});
                }
            }
            at = to;
            building.points.push_back(at);
            building.outlines.back().push_back(at);
        } else if (op == "re" && n.size() >= 4) {
            building.rectangles.push_back({n[0], n[1], n[2], n[3]});
            const std::vector<PdfPoint> corners{
                {n[0], n[1]}, {n[0] + n[2], n[1]}, {n[0] + n[2], n[1] + n[3]}, {n[0], n[1] + n[3]}};
            building.points.insert(building.points.end(), corners.begin(), corners.end());
            building.outlines.push_back(corners);
        } else if (op == "rg" && n.size() >= 3) {
            building.fill = {n[0], n[1], n[2]};
        } else if (op == "RG" && n.size() >= 3) {
            building.stroke = {n[0], n[1], n[2]};
        } else if (op == "w" && !n.empty()) {
            building.lineWidth = n[0];
        } else if (op == "d") {
            building.dashed = n.size() > 1;
        } else if (op == "q") {
            saved.push_back(building);
        } else if (op == "Q" && !saved.empty()) {
            building = saved.back();
            saved.pop_back();
            building.points.clear();
            building.outlines.clear();
            building.curves.clear();
            building.rectangles.clear();
        } else if (op == "W" || op == "W*") {
            building.paint = op;
        } else if (op == "f" || op == "f*" || op == "S" || op == "B" || op == "B*" || op == "n") {
            PdfPath done = building;
            done.paint = op == "n" ? building.paint + " n" : op;
            if (!done.points.empty())
                paths.push_back(done);
            if (op == "n" && !building.paint.empty()) {
                done.clips.clear();
                building.clips.push_back(done);
            }
            building.points.clear();
            building.outlines.clear();
            building.curves.clear();
            building.rectangles.clear();
            building.paint.clear();
        }
    }
    return paths;
}

// The paths painted (not clipped) in the fill colour `rgb`.
inline std::vector<PdfPath> filledIn(const std::vector<PdfPath>& paths, std::array<double, 3> rgb)
{
    std::vector<PdfPath> found;
    for (const PdfPath& path : paths)
        if ((path.paint == "f" || path.paint == "f*") && std::fabs(path.fill[0] - rgb[0]) < 0.01 &&
            std::fabs(path.fill[1] - rgb[1]) < 0.01 && std::fabs(path.fill[2] - rgb[2]) < 0.01)
            found.push_back(path);
    return found;
}

} // namespace GyrHostTest
