<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.8" name="things" tilewidth="64" tileheight="48" tilecount="3" columns="0" objectalignment="center">
 <tileoffset x="2" y="-4"/>
 <grid orientation="orthogonal" width="1" height="1"/>
 <tile id="0" type="Tree"><image width="64" height="48" source="tree.png"/></tile>
 <tile id="4"><properties><property name="stats" type="class"><properties><property name="hp" type="int" value="2"/></properties></property></properties><image width="32" height="32" source="../rock.png"/></tile>
 <tile id="7"><image width="16" height="16" source="/abs/bush.png"/><animation><frame tileid="0" duration="100"/></animation></tile>
</tileset>
