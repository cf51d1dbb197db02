<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.8" tiledversion="1.8.2" name="autumn" tilewidth="32" tileheight="32" tilecount="32" columns="8">
 <image source="tiles_autumn.png" width="256" height="128"/>
 <tile id="3">
  <properties>
   <property name="triangle" value="true"/>
  </properties>
 </tile>
 <tile id="5">
  <properties>
   <property name="death" value="true"/>
  </properties>
 </tile>
 <tile id="6">
  <properties>
   <property name="wall" value="true"/>
  </properties>
 </tile>
 <tile id="20">
  <properties>
   <property name="pickup" value="coin"/>
  </properties>
 </tile>
 <tile id="21">
  <properties>
   <property name="pickup" value="feather"/>
  </properties>
 </tile>
 <tile id="22">
  <properties>
   <property name="pickup" value="invincible"/>
  </properties>
 </tile>
 <tile id="23">
  <properties>
   <property name="pickup" value="pistol"/>
  </properties>
 </tile>
 <tile id="24">
  <properties>
   <property name="pickup" value="grenade"/>
  </properties>
 </tile>
 <tile id="25">
  <properties>
   <property name="terrain" value="1"/>
  </properties>
 </tile>
 <tile id="26">
  <properties>
   <property name="terrain" value="1"/>
   <property name="terminal" value="1"/>
  </properties>
 </tile>
 <tile id="27">
  <properties>
   <property name="destructible" value="true"/>
   <property name="size" value="0.8"/>
  </properties>
 </tile>
 <tile id="28">
  <properties>
   <property name="death" value="true"/>
   <property name="upsize" value="true"/>
  </properties>
 </tile>
 <tile id="29">
  <properties>
   <property name="death" value="true"/>
  </properties>
 </tile>
</tileset>
