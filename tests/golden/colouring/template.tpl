<#include header.tpl>
<html>
<body>
<h1><#title></h1>
<#if logged_in>
  <p>Welcome, <b><#user name="full"></b>!</p>
<#else>
  <p>Please log in.</p>
</#if>
<# spread
   over lines>
<p>a < #not a hash tag</p>
<#footer
