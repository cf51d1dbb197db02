<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.8" name="blocks" tilewidth="32" tileheight="32" tilecount="4" columns="4">
 <image source="blocks.png" width="128" height="32"/>
 <tile id="1">
  <properties>
   <property name="wall" value="true"/>
  </properties>
 </tile>
 <tile id="2">
  <properties>
   <property name="destructible" value="true"/>
  </properties>
 </tile>
</tileset>
