<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.10" name="tiles" tilewidth="4" tileheight="4" tilecount="2" columns="2">
 <image source="tiles.png" width="8" height="4"/>
 <tile id="1">
  <properties>
   <property name="terrain" value="1"/>
  </properties>
 </tile>
</tileset>
