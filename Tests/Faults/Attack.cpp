#include <Tests/Faults/Attack.h>

#include <Tests/Faults/Deflate.h>

#include <cstdint>
#include <iterator>
#include <string_view>
#include <utility>

namespace flarebox::testing {
namespace {

constexpr std::size_t mebibyte = std::size_t{1} << 20, gibibyte = std::size_t{1} << 30;

std::string addressed(std::string text, const std::string& address) {
    constexpr std::string_view place = "SERVER";
    for (std::size_t at = text.find(place); at != text.npos; at = text.find(place, at + address.size()))
        text.replace(at, place.size(), address);
    return text;
}

/// An asset with these members; where they are usual ones, the usual ones come later or not at all.
std::string asset(const std::string& members) {
    std::string text = "{" + members;
    for (const auto& [key, value] :
         {std::pair("title", "T"), std::pair("file_icon", "SERVER/icon"), std::pair("file_image", "SERVER/image"),
          std::pair("file_ios", "SERVER/model"), std::pair("video_mobile", "SERVER/video")})
        if (members.find("\"" + std::string(key) + "\"") == members.npos)
            text += ",\"" + std::string(key) + "\":\"" + value + "\"";
    return text + "}";
}

Flood listOf(const std::vector<std::string>& assets) {
    std::string text;
    for (const std::string& each : assets) text += (text.empty() ? "[" : ",") + each;
    return {.start = text + "]"};
}

/// A file of that type, followed by so many bytes.
Flood file(const char* type, std::string bytes, std::size_t more = 0) {
    return {
        .fields = std::string("Content-Type: ") + type + "\r\n", .start = std::move(bytes), .unit = "x", .count = more};
}

std::string model(const std::string& description, std::uint32_t claimedLength = 0) {
    const auto word = [](std::size_t number) {
        std::string bytes;
        for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>(number >> shift & 255);
        return bytes;
    };
    const std::size_t length = claimedLength ? claimedLength : 20 + description.size();
    return "glTF" + word(2) + word(length) + word(description.size()) + "JSON" + description;
}

void addFloods(std::vector<Attack>& attacks) {
    static const auto gigabyte = [](const char* type, bool isAnnounced, const char* status) {
        return Flood{.fields = std::string("Content-Type: ") + type + "\r\n",
                     .start = "[",
                     .unit = " ",
                     .count = gibibyte,
                     .end = "]",
                     .isAnnounced = isAnnounced,
                     .status = status};
    };
    constexpr const char *json = "application/json", *ok = "200 OK";
    attacks.push_back({"an announced gigabyte", listPath, [] { return gigabyte(json, true, ok); }});
    attacks.push_back({"a gigabyte of an error", listPath, [] { return gigabyte(json, false, "500 Oops"); }});
    static constexpr std::pair<const char*, const char*> places[] = {
        {"/sessions/", json},   {listPath, json},        {"/kafka/engagement/", json},    {"/coupons/", json},
        {"/icon", "image/png"}, {"/image", "image/png"}, {"/model", "model/gltf-binary"}, {"/video", "video/mp4"}};
    for (const auto& [path, type] : places)
        attacks.push_back({"a gigabyte", path, [type = type] { return gigabyte(type, false, "200 OK"); }});
    attacks.push_back({"a packed gigabyte", listPath, [] {
                           return Flood{.fields = "Content-Type: application/json\r\nContent-Encoding: gzip\r\n",
                                        .start = gzipOfRun("[", ' ', gibibyte)};
                       }});
    attacks.push_back({"a head without end", listPath,
                       [] { return Flood{.fields = "X-Long: " + std::string(8 * mebibyte, 'x') + "\r\n"}; }});
}

void addDocuments(std::vector<Attack>& attacks) {
    for (const char* unit : {"0,", "{},", "[],", "\"\",", "null,"})
        attacks.push_back({std::string("ten million times ") + unit, listPath,
                           [unit] { return Flood{.start = "[", .unit = unit, .count = 10'000'000, .end = "0]"}; }});
    // Just below what an answer may be long.
    for (const std::string unit : {"0,", "{},", "[],", R"({"file_icon":"i","file_ios":"SERVER/model","uid":"u"},)"})
        attacks.push_back({"as often as fits " + unit, listPath, [unit] {
                               const std::size_t length = unit.size() > 10 ? unit.size() + 30 : unit.size();
                               return Flood{
                                   .start = "[", .unit = unit, .count = 4 * mebibyte / length - 100, .end = "{}]"};
                           }});
    // As many as are taken.
    attacks.push_back({"a hundred assets", listPath, [] {
                           return Flood{.start = "[",
                                        .unit = R"({"file_icon":"SERVER/icon","file_ios":"SERVER/model","uid":"u"},)",
                                        .count = 99,
                                        .end = R"({"file_icon":"SERVER/icon"}])"};
                       }});
    for (const char* path : {"/sessions/", listPath, "/coupons/"}) {
        attacks.push_back({"deep arrays", path, [] { return Flood{.unit = "[", .count = 100'000}; }});
        attacks.push_back({"deep objects", path, [] { return Flood{.unit = R"({"a":)", .count = 100'000}; }});
    }
    attacks.push_back({"deep arrays that end", listPath,
                       [] { return Flood{.start = std::string(100'000, '['), .unit = "]", .count = 100'000}; }});
    attacks.push_back({"a key again and again", listPath, [] {
                           return Flood{.start = "[{",
                                        .unit = R"("title":"again","id":1,"uid":"u",)",
                                        .count = 100'000,
                                        .end = R"("file_icon":"SERVER/icon"}])"};
                       }});
}

void addTexts(std::vector<Attack>& attacks) {
    static const auto member = [](const char* key) {
        return "\"" + std::string(key) + "\":\"" + std::string(mebibyte, 'M') + "\",";
    };
    static constexpr const char* keys[][3] = {{"title", "description", "uid"},
                                              {"file_icon", "file_image", "file_ios"},
                                              {"video_mobile", "where_to_buy", "unknown"}};
    for (const auto& three : keys)
        attacks.push_back({std::string("megabytes of ") + three[0], listPath, [&three] {
                               return listOf(
                                   {asset(member(three[0]) + member(three[1]) + member(three[2]) + R"("id":1)")});
                           }});
    attacks.push_back({"a megabyte of key", listPath,
                       [] { return listOf({asset("\"" + std::string(mebibyte, 'M') + R"(":1,"id":1,"uid":"u")")}); }});
    attacks.push_back(
        {"a megabyte of session", "/sessions/", [] { return Flood{.start = "{" + member("uid") + R"("id":1})"}; }});
}

void addNumbers(std::vector<Attack>& attacks) {
    for (const char* number : {"NaN", "Infinity", "-Infinity", "1e400", "0x10", "1e", "--1"})
        attacks.push_back({std::string("the number ") + number, listPath,
                           [number] { return listOf({asset(R"("uid":"u","id":)" + std::string(number))}); }});
    attacks.push_back({"numbers out of range", listPath, [] {
                           std::vector<std::string> assets;
                           for (const char* number :
                                {"1e-400", "1e308", "123456789012345678901234567890", "-9223372036854775809", "\"NaN\"",
                                 "\"Infinity\"", "\"1e999\"", "\"99999999999999999999\"", "true", "[]", "{}", "-0.0"})
                               for (const char* key : {"id", "created", "category"})
                                   assets.push_back(asset(R"("uid":"u)" + std::to_string(assets.size()) + "\",\"" +
                                                          key + "\":" + number));
                           return listOf(assets);
                       }});
}

Flood listOfUids() {
    std::vector<std::string> assets;
    for (const char* uid :
         {"..", ".", "", "../../../../tmp/flarebox-escaped", "/tmp/flarebox-escaped", "a/b", "a\\u0000b", "~",
          "%2e%2e%2f", ".hidden", "-rf", "C:\\\\x", "/\\u202e\\u0007\\u001b[2J\\nKestrinSDK Info: forged"})
        assets.push_back(asset(R"("id":)" + std::to_string(assets.size() + 1) + R"(,"uid":")" + uid + "\""));
    return listOf(assets);
}

Flood listOfLinks() {
    std::vector<std::string> assets;
    for (const char* link :
         {"javascript:alert(1)", "file:///etc/passwd", "data:text/html,x", "ftp://127.0.0.1/x",
          "gopher://127.0.0.1:9/x", "http://user:secret@127.0.0.1:1/x", "http://127.0.0.1:1/\\r\\nX-Evil: 1",
          "http://127.0.0.1:1/\\u0000\\u001b[2J", "http://[::1", "http://127.0.0.1:99999/", "//127.0.0.1/x",
          "http:", "\\u202ehttp://x", "SERVER/\\r\\nX-Evil: 1"}) {
        const std::string id = std::to_string(assets.size() + 1);
        std::string members = R"("id":)" + id + R"(,"uid":"u)" + id + "\"";
        for (const char* key : {"file_image", "file_ios", "video_mobile", "where_to_buy"})
            members += ",\"" + std::string(key) + "\":\"" + link + "\"";
        assets.push_back(asset(members));
        assets.push_back(asset(R"("id":1)" + id + R"(,"file_icon":")" + link + "\""));
    }
    return listOf(assets);
}

void addPictures(std::vector<Attack>& attacks) {
    static constexpr char jpeg[] =
        "\xFF\xD8\xFF\xC0\x00\x11\x08\xFF\xFF\xFF\xFF\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01\xFF\xD9";
    for (const char* path : {"/icon", "/image"}) {
        for (const std::uint32_t side : {2048U, 4096U, 7900U, 32767U})
            attacks.push_back({"a picture of " + std::to_string(side) + " squared", path,
                               [side] { return file("image/png", emptyPNG(side, side)); }});
        attacks.push_back(
            {"a PNG that claims two thousand million squared", path,
             [] { return file("image/png", emptyPNG(8, 8).replace(16, 8, "\x7F\xFF\xFF\xFF\x7F\xFF\xFF\xFF")); }});
        attacks.push_back(
            {"a GIF that claims 65535 squared", path, [] { return file("image/gif", "GIF89a\xFF\xFF\xFF\xFF\xF7"); }});
        attacks.push_back({"a JPEG that claims 65535 squared", path, [] {
                               return file("image/jpeg", {jpeg, sizeof jpeg - 1});
                           }});
        attacks.push_back({"a long picture that is none", path,
                           [] { return file("image/png", emptyPNG(8, 8).substr(0, 40), 31 * mebibyte); }});
    }
}

void addModels(std::vector<Attack>& attacks) {
    static constexpr const char* type = "model/gltf-binary";
    attacks.push_back(
        {"a model that claims four gigabytes", "/model", [] { return file(type, model("{}", 0xFFFFFFFF)); }});
    for (const std::string member : {R"("buffers":[{"byteLength":4294967295}])", R"("buffers":[{"byteLength":1e300}])",
                                     R"("accessors":[{"count":4294967295,"componentType":5126,"type":"MAT4"}])",
                                     R"("images":[{"uri":"file:///etc/passwd"}])",
                                     R"("meshes":[{"primitives":[{"attributes":{"POSITION":4294967295}}]}])",
                                     R"("scenes":[{"nodes":[4294967295]}])"})
        attacks.push_back({"a model with " + member, "/model",
                           [member] { return file(type, model(R"({"asset":{"version":"2.0"},)" + member + "}")); }});
    attacks.push_back({"a model of a million nodes", "/model", [] {
                           std::string nodes = R"({"asset":{"version":"2.0"},"nodes":[{})";
                           for (int i = 0; i < 1'000'000; ++i) nodes += ",{}";
                           return file(type, model(nodes + "]}"));
                       }});
    attacks.push_back({"a long video that is none", "/video", [] {
                           return file("video/mp4",
                                       std::string("\0\0\0\x18"
                                                   "ftypmp42",
                                                   12),
                                       64 * mebibyte);
                       }});
}

}  // namespace

void Flood::send(ScriptedServer::Connection& connection, const std::string& address) const {
    constexpr std::size_t pieceLength = 65536;
    const std::string first = addressed(start, address), each = addressed(unit, address);
    std::string head = "HTTP/1.1 " + std::string(status) + "\r\n" + fields;
    if (isAnnounced)
        head += "Content-Length: " + std::to_string(first.size() + each.size() * count + end.size()) + "\r\n";
    if (!connection.send(head + "Connection: close\r\n\r\n") || !connection.send(first)) return;
    std::string piece;
    while (!each.empty() && piece.size() < pieceLength) piece += each;
    const std::size_t together = each.empty() ? 0 : piece.size() / each.size();
    std::size_t left = each.empty() ? 0 : count;
    for (; left > 0 && left >= together; left -= together)
        if (!connection.send(piece)) return;
    connection.send(std::string_view(piece).substr(0, left * each.size()));
    connection.send(addressed(end, address));
}

Flood usualList() {
    return listOf({asset(R"("id":1,"uid":"asset-1")")});
}

std::vector<Attack> allAttacks() {
    std::vector<Attack> attacks;
    for (const auto add : {addFloods, addDocuments, addTexts, addNumbers, addPictures, addModels}) add(attacks);
    attacks.push_back({"uids that are paths", listPath, listOfUids});
    attacks.push_back({"links of all kinds", listPath, listOfLinks});
    return attacks;
}

}  // namespace flarebox::testing
