<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.8" tiledversion="1.8.2" name="ground" tilewidth="16" tileheight="16" tilecount="8" columns="4">
 <properties>
  <property name="material" value="earth"/>
 </properties>
 <image source="ground.png" width="64" height="32"/>
 <tile id="0">
  <properties>
   <property name="solid" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="1">
  <properties>
   <property name="triangle" value="1"/>
  </properties>
 </tile>
 <tile id="2">
  <properties>
   <property name="pickup" value="coin"/>
  </properties>
 </tile>
 <tile id="3">
  <properties>
   <property name="death" type="bool" value="true"/>
   <property name="upsize" type="int" value="2"/>
  </properties>
 </tile>
 <tile id="5">
  <properties>
   <property name="terminal" type="int" value="1"/>
   <property name="terrain" value="hill"/>
  </properties>
 </tile>
</tileset>
