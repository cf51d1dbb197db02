<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.8" name="blocks" tilewidth="32" tileheight="32" tilecount="8" columns="8">
 <image source="blocks.png" width="256" height="32"/>
 <tile id="1">
  <properties>
   <property name="triangle" value="true"/>
  </properties>
 </tile>
 <tile id="2">
  <properties>
   <property name="wall" value="true"/>
  </properties>
 </tile>
 <tile id="3">
  <properties>
   <property name="destructible" value="true"/>
  </properties>
 </tile>
 <tile id="4">
  <properties>
   <property name="pickup" value="coin"/>
  </properties>
 </tile>
 <tile id="5">
  <properties>
   <property name="terrain" value="hill"/>
  </properties>
 </tile>
 <tile id="6">
  <properties>
   <property name="terrain" value="hill"/>
   <property name="terminal" value="end"/>
  </properties>
 </tile>
 <tile id="7">
  <properties>
   <property name="death" value="true"/>
  </properties>
 </tile>
</tileset>
