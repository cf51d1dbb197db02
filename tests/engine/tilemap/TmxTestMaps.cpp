/*
 * Builds small TMX documents by string concatenation, so that the result of `layerXml` can serve
 * as the `body` of `mapXml`. Nothing is escaped, and the attribute strings must bring their own
 * leading space. The sizes given to the two functions are independent.
 */
#include "TmxTestMaps.h"

namespace rptest::tmx {

std::string mapXml(const std::string& body, int width, int height, const std::string& mapAttributes) {
  // A 32 x 32 image holds two columns and two rows of 16-pixel tiles, hence four tiles.
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<map version=\"1.8\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\"" +
         std::to_string(width) + "\" height=\"" + std::to_string(height) +
         "\" tilewidth=\"16\" tileheight=\"16\" infinite=\"0\"" + mapAttributes +
         ">\n"
         " <tileset firstgid=\"1\" name=\"tiles\" tilewidth=\"16\" tileheight=\"16\" tilecount=\"4\" columns=\"2\">\n"
         "  <image source=\"tiles.png\" width=\"32\" height=\"32\"/>\n"
         "  <tile id=\"1\"><properties><property name=\"kind\" value=\"spike\"/></properties></tile>\n"
         " </tileset>\n" +
         body + "\n</map>\n";
}

std::string layerXml(const std::string& dataAttributes, const std::string& data, int width, int height) {
  return " <layer id=\"1\" name=\"ground\" width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) +
         "\">\n  <data" + dataAttributes + ">" + data + "</data>\n </layer>";
}

}  // namespace rptest::tmx
